#ifndef SONARANGLES_H
#define SONARANGLES_H

// Degrees and radians as the wall geometry converts them.
class SonarAngles
{
public:
    // Recordings made by earlier versions measure with this value of pi;
    // a more exact one would move fitted centres by a sample now and then.
    static constexpr double kPi = 3.1415926;

    static double ToRadians(double degrees) { return degrees * kPi / 180.0; }
    static double ToDegrees(double radians) { return radians * 180.0 / kPi; }
};

#endif
