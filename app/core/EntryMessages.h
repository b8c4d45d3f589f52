#pragma once
// Messages the windows show for a number entry that does not convert.

inline constexpr char DecimalSeparatorMessage[] = "ERROR: Please use . as decimal separator";
