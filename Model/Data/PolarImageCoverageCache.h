#ifndef POLARIMAGECOVERAGECACHE_H
#define POLARIMAGECOVERAGECACHE_H

#include "PolarImageCoverage.h"

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// The coverages of the last few geometries drawn more than once, so that
// frame after frame of one recording (or of the live head) at one size is
// painted from the same one. A geometry is known by a key holding
// everything the stroke positions depend on; equal keys give equal
// strokes. Working a coverage out costs more than drawing its strokes once,
// so a geometry gets one only when it comes again: a head rolling from
// frame to frame, its roll corrected, never repeats one. Safe to use from
// several threads: a coverage handed out stays valid while it is held.
class PolarImageCoverageCache
{
public:
    using Key = std::vector<double>;
    using Coverage = std::shared_ptr<const PolarImageCoverage>;

    // The coverage of the key's geometry, made by make() the second time
    // the geometry is asked for; null the first time, when the caller
    // draws the strokes itself.
    static Coverage Find(const Key &key, const std::function<Coverage()> &make);
    // Forgets every geometry.
    static void Clear();
    // How many coverages are kept; only usable ones are.
    static int Count();

private:
    // The widget and the frame's own pictures differ in size, and both may
    // be drawn in turn (a picture saved during playback).
    static const size_t kKept = 2;
    static const size_t kSeen = 4;

    static std::vector<std::pair<Key, Coverage>>::iterator Kept(const Key &key);

    static std::mutex s_lock;
    static std::vector<std::pair<Key, Coverage>> s_kept;  // most recent first
    static std::vector<Key> s_seen;                       // drawn once lately, most recent first
};

#endif
