#ifndef SHAREDTEXT_H
#define SHAREDTEXT_H

#include <QMutex>
#include <QMutexLocker>

// One copy of a default text (or list of texts) that many records hold.
// Every frame carries records whose defaults are the same translated texts,
// and a recording holds many thousands of frames: handing each record the
// shared copy (Qt's texts share their data when copied) keeps the texts
// once in memory instead of once per frame. The text is still worked out
// afresh at every use, so a translation or folder that changes in between
// takes effect as before. Safe from any thread.
template <typename Text>
class SharedText
{
public:
    Text Take(const Text &fresh)
    {
        QMutexLocker lock(&m_Lock);
        if (fresh != m_Text)
            m_Text = fresh;
        return m_Text;
    }

private:
    QMutex m_Lock;
    Text m_Text;
};

#endif
