// Spheres against triangle meshes in closed form: overlap and sweep.
#include "engine/physics/PhysicsWorldImplInternal.h"

#include <cmath>

namespace Engine::PhysicsWorldDetail
{

namespace
{

// Closest point of triangle abc to p.
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c)
{
    // The dot products below tell which region of the triangle p lies in: a corner, an edge or the
    // face. The order matters, since the edge formulas rely on the corner cases having returned.
    btVector3 ab = b - a;
    btVector3 ac = c - a;
    btVector3 ap = p - a;
    float d1 = ab.dot(ap);
    float d2 = ac.dot(ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return a;
    btVector3 bp = p - b;
    float d3 = ab.dot(bp);
    float d4 = ac.dot(bp);
    if (d3 >= 0.0f && d4 <= d3)
        return b;
    // vc, vb and va are unscaled weights of c, b and a; one at or below zero puts p beyond the
    // opposite edge. With a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-2,0), d1 is 4, d3 is -12 and
    // vc is -128, giving a + ab * 4/16 = (1,0,0).
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return a + ab * (d1 / (d1 - d3));
    btVector3 cp = p - c;
    float d5 = ab.dot(cp);
    float d6 = ac.dot(cp);
    if (d6 >= 0.0f && d5 <= d6)
        return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float sum = va + vb + vc;
    // Written as a negation so that NaN is caught along with zero; a collapsed triangle gives its
    // corner instead of a division by zero.
    if (!(sum > 0.0f))
        return a;
    return a + ab * (vb / sum) + ac * (vc / sum);
}

// Where along the unit direction d a sphere moving from c0 first touches the triangle, if before
// `best`; the sphere must not touch it at c0. Face, then the edges' cylinders, then the corners.
bool SweepSphereTriangle(const btVector3& c0, const btVector3& d, float r, const btVector3* v, float& best)
{
    bool found = false;
    btVector3 n = (v[1] - v[0]).cross(v[2] - v[0]);
    float area = n.length();
    // A sliver has no usable normal and skips the face test; its edges and corners are still
    // tried.
    if (area > 1e-12f)
    {
        n /= area;
        float s0 = n.dot(c0 - v[0]);
        float nd = n.dot(d);
        // Flipping to the sphere's side makes the triangle solid from both faces.
        btVector3 side = s0 < 0.0f ? -n : n;
        if (s0 < 0.0f)
        {
            s0 = -s0;
            nd = -nd;
        }
        if (nd < 0.0f)
        {
            // The time for the gap less the radius to close: starting 5 above the plane with
            // radius 1 and moving straight down, t is 4.
            float t = (s0 - r) / -nd;
            if (t >= 0.0f && t < best)
            {
                btVector3 p = c0 + d * t - side * r;
                // The inside test uses the unflipped n, because the signs follow the winding of
                // the vertices.
                if ((v[1] - v[0]).cross(p - v[0]).dot(n) >= 0.0f &&
                    (v[2] - v[1]).cross(p - v[1]).dot(n) >= 0.0f &&
                    (v[0] - v[2]).cross(p - v[2]).dot(n) >= 0.0f)
                {
                    best = t;
                    found = true;
                }
            }
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        const btVector3& p = v[i];
        btVector3 e = v[(i + 1) % 3] - p;
        float ee = e.dot(e);
        if (ee < 1e-12f)
            continue;
        btVector3 m = c0 - p;
        float me = m.dot(e);
        float de = d.dot(e);
        // The quadratic for the endless cylinder around the edge, multiplied through by ee to
        // avoid normalizing e. When a is nearly zero the sphere moves along the edge and can't
        // enter the cylinder's side, so the corners decide.
        float a = ee - de * de;
        if (a < 1e-9f * ee)
            continue;
        float b = ee * m.dot(d) - me * de;
        float c = ee * (m.dot(m) - r * r) - me * me;
        float disc = b * b - a * c;
        // A negative c means starting inside the endless cylinder, though not touching the edge
        // itself, so there is no entry ahead.
        if (c < 0.0f || disc < 0.0f)
            continue;
        float t = (-b - std::sqrt(disc)) / a;
        if (t < 0.0f || t >= best)
            continue;
        // The position along the edge, also scaled by ee: 0 is its start and ee its end. Beyond
        // either, a corner has to take the hit.
        float u = me + t * de;
        if (u < 0.0f || u > ee)
            continue;
        best = t;
        found = true;
    }
    for (int i = 0; i < 3; ++i)
    {
        btVector3 m = c0 - v[i];
        // With d of unit length the quadratic's leading factor is 1 and drops out.
        float b = m.dot(d);
        float c = m.dot(m) - r * r;
        float disc = b * b - c;
        if (c < 0.0f || disc < 0.0f)
            continue;
        float t = -b - std::sqrt(disc);
        if (t < 0.0f || t >= best)
            continue;
        best = t;
        found = true;
    }
    return found;
}

// A sphere against the triangles of a mesh, in the mesh's (scaled) local space.
struct SphereMeshOverlap : btTriangleCallback
{
    btVector3 center;
    float radius2 = 0.0f;
    bool overlaps = false;
    void processTriangle(btVector3* t, int, int) override
    {
        // Squared lengths avoid a root, and touching at exactly the radius counts. The flag spares
        // the remaining triangles the work, as the callback has no way to stop the walk.
        if (!overlaps && (ClosestOnTriangle(center, t[0], t[1], t[2]) - center).length2() <= radius2)
            overlaps = true;
    }
};

// Keeps the nearest hit over the triangles it is handed. best starts at the sweep length and
// shrinks with each hit, so the order of the triangles doesn't matter; triangle stays -1 until
// something is hit.
struct SphereMeshSweep : btTriangleCallback
{
    btVector3 from;
    btVector3 direction;
    float radius = 0.0f;
    float best = 0.0f;
    int triangle = -1;
    btVector3 hit[3];
    void processTriangle(btVector3* t, int, int index) override
    {
        if (SweepSphereTriangle(from, direction, radius, t, best))
        {
            triangle = index;
            // The corners are copied because Bullet's array is good only during the callback.
            hit[0] = t[0];
            hit[1] = t[1];
            hit[2] = t[2];
        }
    }
};

} // namespace

bool SphereOverlapsMesh(const ColliderProxy& mesh, const btTransform& meshPose, const btVector3& center,
                        float radius)
{
    SphereMeshOverlap cb;
    // Moving the sphere into mesh space spares transforming each triangle. The radius carries over
    // because the pose only rotates and moves.
    cb.center = meshPose.invXform(center);
    cb.radius2 = radius * radius;
    btVector3 extent(radius, radius, radius);
    static_cast<const btConcaveShape&>(*mesh.shape)
        .processAllTriangles(&cb, cb.center - extent, cb.center + extent);
    return cb.overlaps;
}

bool SweepSphereMesh(ColliderProxy& mesh, const btTransform& meshPose, const btVector3& from,
                     const btVector3& direction, float length, float radius, ProxyHit& hit)
{
    SphereMeshSweep cb;
    cb.from = meshPose.invXform(from);
    // The transpose undoes the rotation. The direction must be of unit length, since the sweep
    // takes t as a distance.
    cb.direction = meshPose.getBasis().transpose() * direction;
    cb.radius = radius;
    cb.best = length;
    btVector3 extent(radius, radius, radius);
    static_cast<btBvhTriangleMeshShape&>(*mesh.shape)
        .performConvexcast(&cb, cb.from, cb.from + cb.direction * length, -extent, extent);
    if (cb.triangle < 0)
        return false;
    btVector3 centre = cb.from + cb.direction * cb.best;
    btVector3 point = ClosestOnTriangle(centre, cb.hit[0], cb.hit[1], cb.hit[2]);
    btVector3 normal = centre - point;
    // The normal points from the surface to the sphere's centre. When the two coincide, as with a
    // radius near zero, it faces back along the sweep.
    normal = normal.fuzzyZero() ? -cb.direction : normal.normalized();
    hit.collider = &mesh;
    hit.point = meshPose * point;
    hit.normal = meshPose.getBasis() * normal;
    hit.distance = cb.best;
    hit.triangleIndex = cb.triangle;
    return true;
}

} // namespace Engine::PhysicsWorldDetail
