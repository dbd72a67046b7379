// Keeps the core library non-empty while its units are being added.
namespace vardes { int core_anchor = 0; }
