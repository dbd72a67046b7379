// Keeps the tables library non-empty while its units are being added.
namespace vardes { int tables_anchor = 0; }
