#pragma once
// Small value types of the original framework that both the windows and the
// library use.

// Horizontal alignment of text (list-view columns, text labels).
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
