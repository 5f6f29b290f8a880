#pragma once

namespace zekutext {

// Texts of the window and the version box, as Shift-JIS bytes. They live in a source of their
// own: the widget sources are compiled with a UTF-8 execution character set, since the standard
// library's <chrono>, which Qt's object headers include, cannot be compiled for code page 932.
extern const char kWindowTitle[];
extern const char kAboutCaption[];
extern const char kAboutVersion[];
extern const char kAboutFontFace[];

} // namespace zekutext
