#ifndef KEEPGLDRIVERLOADED_H
#define KEEPGLDRIVERLOADED_H

// For window tests that draw with OpenGL under Xvfb and run under the leak
// check: Mesa's driver leaves with the display when the application ends,
// before the check at exit, and its allocations would then be reported
// without a name to suppress them by.
#include "Pipe3DModelView.h"

#include <QByteArray>

#include <dlfcn.h>
#include <link.h>

namespace KeepGLDriver {
inline int KeepLoaded(dl_phdr_info *info, size_t, void *)
{
    const QByteArray name(info->dlpi_name);
    if (name.endsWith("_dri.so"))
        dlopen(name.constData(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}
} // namespace KeepGLDriver

// Loads the GL driver with one picture of the 3D view and keeps it loaded,
// so its allocations keep their names. Without OpenGL (the offscreen
// platform) nothing is loaded and nothing is kept.
inline void KeepGLDriverLoaded()
{
    Pipe3DModelView view;
    view.CatchPic();
    dl_iterate_phdr(KeepGLDriver::KeepLoaded, nullptr);
}

#endif
