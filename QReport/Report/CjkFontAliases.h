#ifndef CJKFONTALIASES_H
#define CJKFONTALIASES_H

// The report's pictures and the sonar frame drawing name the Windows fonts
// "微软雅黑" and "黑体". Where those are not installed, fontconfig is told to
// take the installed CJK sans (WenQuanYi Micro Hei) for them, so Latin and
// Chinese text in one label come from one font. The aliases live in this
// program only; the system's font configuration is left alone.
//
// Installed when the application object is made, in any program that links
// the report; Qt keeps the first answer it gets for a family, so they must
// be in place before the first window asks for those fonts.
class CjkFontAliases
{
public:
    // Once per process; true when fontconfig took the aliases.
    static bool Install();

private:
    CjkFontAliases() = delete;
};

#endif
