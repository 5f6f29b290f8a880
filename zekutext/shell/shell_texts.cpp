/*
 * Supplies byte strings; the window title goes through FromSjis before Qt shows it.
 */
#include "shell_texts.h"

namespace zekutext {

const char kWindowTitle[] = "ゼクTEXT";
const char kAboutCaption[] = "ﾊﾞｰｼﾞｮﾝ情報(zekutext)";
const char kAboutVersion[] = "zekutext Version 1.0";
const char kAboutFontFace[] = "ＭＳ Ｐゴシック";

} // namespace zekutext
