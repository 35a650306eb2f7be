/*
 * Keeps a per-thread stack of watches: construction makes the new one current, destruction
 * restores the outer one, and Note keeps each name once.
 */
#include "UnparsedNumbers.h"

namespace {
thread_local UnparsedNumbers *t_current = nullptr;
}

UnparsedNumbers::UnparsedNumbers() : m_outer(t_current)
{
    t_current = this;
}

UnparsedNumbers::~UnparsedNumbers()
{
    t_current = m_outer;
}

UnparsedNumbers *UnparsedNumbers::Current()
{
    return t_current;
}

void UnparsedNumbers::Note(const QString &key)
{
    if (!m_keys.contains(key))
        m_keys.append(key);
}
