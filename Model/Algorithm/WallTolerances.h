#ifndef WALLTOLERANCES_H
#define WALLTOLERANCES_H

// Quantities the wall fit and the sediment measure share, each named once.
namespace WallTolerances {
// A fitted bore this near the entered one (a share of it) is that bore,
// squashed a little or entered a little off; a bore further from it is a
// fit on something other than the wall.
constexpr double kBoreAgreement = 0.15;
// How far the wall search's index scatters about a surface from beam to
// beam, in samples: echoes this near one another lie on one surface.
constexpr double kWallScatterSamples = 3.0;
} // namespace WallTolerances

#endif
