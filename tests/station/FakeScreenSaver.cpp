/*
 * Test screen saver: Held is issued minus returned, one copy removed per return.
 */
#include "FakeScreenSaver.h"

QList<uint> FakeScreenSaver::Held() const
{
    QList<uint> held = issued;
    for (uint cookie : returned)
        held.removeOne(cookie);
    return held;
}

uint FakeScreenSaver::Inhibit(const QString &application, const QString &)
{
    lastApplication = application;
    // The first cookie is 42, counting up from 41.
    issued << ++m_nNextCookie;
    return issued.last();
}

void FakeScreenSaver::UnInhibit(uint cookie)
{
    returned << cookie;
}
