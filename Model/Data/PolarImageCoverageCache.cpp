/*
 * Keeps the geometries' coverages behind one lock in two most-recent-first lists: keys asked for
 * once lately (at most kSeen) and made coverages (at most kKept). Find's first request for a key
 * only records it and returns null; a second moves it out of the seen list, makes the coverage
 * without the lock, and keeps it if usable.
 */
#include "PolarImageCoverageCache.h"

#include <algorithm>

std::mutex PolarImageCoverageCache::s_lock;
std::vector<std::pair<PolarImageCoverageCache::Key, PolarImageCoverageCache::Coverage>>
    PolarImageCoverageCache::s_kept;
std::vector<PolarImageCoverageCache::Key> PolarImageCoverageCache::s_seen;

std::vector<std::pair<PolarImageCoverageCache::Key, PolarImageCoverageCache::Coverage>>::iterator
PolarImageCoverageCache::Kept(const Key &key)
{
    return std::find_if(s_kept.begin(), s_kept.end(),
                        [&key](const std::pair<Key, Coverage> &kept) { return kept.first == key; });
}

PolarImageCoverageCache::Coverage PolarImageCoverageCache::Find(const Key &key,
                                                                const std::function<Coverage()> &make)
{
    {
        std::lock_guard<std::mutex> lock(s_lock);
        const auto kept = Kept(key);
        if (kept != s_kept.end()) {
            // Moves the hit to the front with the rest in order, so trimming drops the least
            // recent.
            std::rotate(s_kept.begin(), kept, kept + 1);
            return s_kept.front().second;
        }
        const auto seen = std::find(s_seen.begin(), s_seen.end(), key);
        if (seen == s_seen.end()) {
            s_seen.insert(s_seen.begin(), key);
            // Drops the oldest key once more than kSeen are held.
            if (s_seen.size() > kSeen)
                s_seen.resize(kSeen);
            return nullptr;
        }
        // If the coverage proves unusable, the key is now in neither list, so its next request
        // returns null again.
        s_seen.erase(seen);
    }
    // Made without the lock: another thread drawing another geometry need
    // not wait for it.
    Coverage made = make();
    // One the painter must draw itself holds nothing worth keeping.
    if (!made->IsUsable())
        return made;
    std::lock_guard<std::mutex> lock(s_lock);
    const auto kept = Kept(key);
    // Keeps a key from appearing twice, which would take both kept slots.
    if (kept != s_kept.end())
        s_kept.erase(kept);  // made meanwhile by another thread
    s_kept.insert(s_kept.begin(), {key, made});
    if (s_kept.size() > kKept)
        s_kept.resize(kKept);
    return made;
}

void PolarImageCoverageCache::Clear()
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_kept.clear();
    s_seen.clear();
}

int PolarImageCoverageCache::Count()
{
    std::lock_guard<std::mutex> lock(s_lock);
    return static_cast<int>(s_kept.size());
}
