// Keeps the data-entry library non-empty while its units are being added.
namespace vardes { int entry_anchor = 0; }
