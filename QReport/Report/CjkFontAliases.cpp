#include "CjkFontAliases.h"

#include <QCoreApplication>
#include <QDebug>

#include <fontconfig/fontconfig.h>

namespace {
// "prefer" puts the stand-in ahead of whatever the default rules would
// substitute (a Latin sans without Chinese glyphs); a system that has the
// Windows fonts installed still matches them by name first.
const char *const kAliases = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <alias binding="same"><family>微软雅黑</family><prefer><family>Microsoft YaHei</family><family>WenQuanYi Micro Hei</family></prefer></alias>
  <alias binding="same"><family>Microsoft YaHei</family><prefer><family>WenQuanYi Micro Hei</family></prefer></alias>
  <alias binding="same"><family>黑体</family><prefer><family>SimHei</family><family>WenQuanYi Micro Hei</family></prefer></alias>
  <alias binding="same"><family>SimHei</family><prefer><family>WenQuanYi Micro Hei</family></prefer></alias>
</fontconfig>
)";

bool Load()
{
    const bool loaded =
        FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8 *>(kAliases), FcTrue);
    if (!loaded)
        qWarning() << "font aliases for 微软雅黑 and 黑体 not taken by fontconfig";
    return loaded;
}

void InstallAtStart()
{
    CjkFontAliases::Install();
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallAtStart)

bool CjkFontAliases::Install()
{
    static const bool installed = Load();
    return installed;
}
