// Keeps the bench support library non-empty before any shared bench code exists.
namespace vardes::bench { int support_anchor = 0; }
