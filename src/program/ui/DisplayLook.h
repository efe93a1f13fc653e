#pragma once
// The instrument display look of the reading card's digits (the reading and the
// totalizer), and its dimmed form for values that are no longer live. The window
// builds the card in the live look; live update dims and brightens it.

namespace DisplayLook {

inline constexpr char Live[] = "QLabel { background: #0f1c16; color: #7dffa8; border: 2px solid #2c3d35;"
                               " border-radius: 6px; padding: 2px 14px; }";
inline constexpr char Stale[] = "QLabel { background: #2a2f2c; color: #8a948e; border: 2px dashed #5a625e;"
                                " border-radius: 6px; padding: 2px 14px; }";

} // namespace DisplayLook
