#pragma once
// The perspective camera of the estate's creatures (birds, butterflies): a 30° vertical field of
// view, near plane 100, far plane 10000, the eye 300 / tan 15° in front of the plane z = 0, so that
// this plane shows the 800 × 600 logical screen at scale 1 with its centre at the origin: a point
// (x − 400, y − 300, 0) lands where the 2-D drawing puts (x, y). Culling is off, for the mirrored
// sprites. The camera saves the projection and world transforms it replaces and the matrix mode in
// force, and puts them back when it goes.
class CreatureCamera
{
public:
    CreatureCamera();
    ~CreatureCamera();
    CreatureCamera(const CreatureCamera&) = delete;
    CreatureCamera& operator=(const CreatureCamera&) = delete;

    static constexpr float kNear = 100.0f;
    static constexpr float kFar = 10000.0f;

private:
    int savedMode;
};
