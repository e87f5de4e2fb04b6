#pragma once

namespace quelix {

// Writes a finite `value` at `out` exactly as std::to_chars(out, end, value) does: the
// fewest significant digits that read back as the same double, in fixed or scientific
// notation, whichever is shorter (fixed on a tie). Returns the end. `out` has room for 24
// characters. The digits come from the Ryu algorithm (Ulf Adams, 2018), which std::to_chars
// also uses; this one keeps to the plain double case and writes the text in one pass.
char* writeShortestDouble(char* out, double value);

} // namespace quelix
