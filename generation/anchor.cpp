// Keeps the generation library non-empty while its units are being added.
namespace vardes { int generation_anchor = 0; }
