// The path search of PersParent: costs spread from the start cell, the walk back from the reached
// cell nearest the goal, the refinement towards fewer straight runs, and the path points with their
// directions and rates.
#include "Characters/PersParent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Characters/PathDirections.h"
#include "Characters/PathMap.h"
#include "Characters/PathMath.h"
#include "Core/Util/Log.h"

namespace {

const float kSqrt2 = std::sqrt(2.0f);
constexpr float kUnreached = 10000.0f;
// Lies just under the starting cost, so that a cell not yet reached is told by a bound and not by
// float equality.
constexpr float kUnreachedBound = 9999.0f;

GridStep stepBetween(const CellIndex& from, const CellIndex& to)
{
    return GridStep{to.row - from.row, to.column - from.column};
}

float stepLength(const GridStep& step) { return isDiagonalStep(step) ? kSqrt2 : 1.0f; }

// The length of a chain and its number of straight runs.
void measureChain(const std::vector<CellIndex>& chain, float& length, int& runs)
{
    // Steps (1,0), (1,0), (1,1) give a length of 2 + √2 and two runs; a chain of one cell gives 0
    // and 0.
    length = 0.0f;
    runs = 0;
    GridStep previous{-10000, -10000};
    for (std::size_t i = 1; i < chain.size(); ++i) {
        const GridStep step = stepBetween(chain[i - 1], chain[i]);
        length += stepLength(step);
        if (i == 1 || !(step == previous))
            ++runs;
        previous = step;
    }
}

// The refinement's visits per cell of the map, and its least budget whatever the map's size.
constexpr long long kRefineVisitsPerCell = 1;
// A map of 200 x 200 cells gets 40000 visits, one of 20 x 20 still gets 10000.
constexpr long long kLeastRefineBudget = 10000;

int sign(int value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

// A step of more than one cell (a jump over filler cells) as the single step it leans towards.
GridStep reducedStep(const GridStep& step)
{
    // The step must not be (0,0), or the ratio divides by zero. (4,1) has the ratio 0.25, which
    // rounds to 0 and gives (1,0); (3,2) has 0.67, which rounds to 1 and gives (1,1).
    const bool rowLarger = std::abs(step.row) >= std::abs(step.column);
    const int larger = rowLarger ? step.row : step.column;
    const int smaller = rowLarger ? step.column : step.row;
    const float ratio = std::fabs(static_cast<float>(smaller) / static_cast<float>(larger));
    const int reducedSmaller = std::round(ratio) == 1.0f ? sign(smaller) : 0;
    return rowLarger ? GridStep{sign(larger), reducedSmaller} : GridStep{reducedSmaller, sign(larger)};
}

bool longerThanOneCell(const GridStep& step) { return std::abs(step.row) > 1 || std::abs(step.column) > 1; }

float distance(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

// The direction of the movement from one point to another on (x, y).
int directionBetween(const PathPoint& from, const PathPoint& to)
{
    const float dx = static_cast<float>(to.x) - static_cast<float>(from.x);
    const float dy = static_cast<float>(to.y) - static_cast<float>(from.y);
    // atan2 gives -180..180, while the sectors are in whole degrees from 0: straight down is -90
    // and becomes 270.
    int degrees = static_cast<int>(std::atan2(dy, dx) * 180.0f / 3.1415927f);
    if (degrees < 0)
        degrees += 360;
    return directionOfAngle(degrees % 360);
}

} // namespace

long long PersParent::RefineVisitBudget(std::size_t cells)
{
    return std::max(kLeastRefineBudget, kRefineVisitsPerCell * static_cast<long long>(cells));
}

// The angle counter-clockwise from +x, for straighten. atan alone covers only the right half, so a
// negative dx adds half a turn: (-1,-1) gives 45 + 180 = 225. A zero vector counts as pointing
// down, 270.
float PersParent::AngleDegrees(float dx, float dy)
{
    constexpr float pi = 3.14159f;
    float radians;
    if (dx != 0.0f)
        radians = std::atan(dy / dx) + (dx < 0.0f ? pi : 0.0f);
    else
        radians = dy > 0.0f ? pi / 2.0f : -pi / 2.0f;
    float degrees = radians * 180.0f / pi;
    if (degrees < 0.0f)
        degrees += 360.0f;
    return degrees;
}

// Leaves its result in pathCells and pathPoints, both empty when there is no path. The order
// matters: costs are spread before the walk back, the walk back sets the bounds the refinement has
// to beat, and the rates come last because straightening removes points and so changes the
// distances between them.
void PersParent::FindPath(const IPoint& start, const IPoint& goal)
{
    pathCells.clear();
    pathPoints.clear();
    PathMap& shared = Map();
    const CellIndex startCell = FindNearestWalkableCell(FindNearestCell(start), false, shared);
    const CellIndex goalNearest = FindNearestWalkableCell(FindNearestCell(goal), false, shared);
    // No map, or a point far from every cell: no path; the walker ends the walk.
    if (!startCell.valid() || !goalNearest.valid())
        return;
    // Costs and reached marks are written to this copy, so the shared map carries nothing over
    // from one search to the next.
    PathMap work = shared;
    if (editMode) {
        // In edit mode no costs are spread: the path goes directly from one cell to the other.
        pathCells = {startCell, goalNearest};
    } else {
        // The copy was taken first: a change of purchases counts from the next search on.
        ApplyPurchaseMaps();
        ApplySoundMaps();
        spreadCosts(work, startCell);
        // Has to follow the spread, which sets the reached marks in the copy.
        const CellIndex goalCell = FindNearestWalkableCell(goalNearest, true, work);
        std::vector<CellIndex> chain = walkBack(work, startCell, goalCell);
        // The chain runs from goal to start, the path the other way.
        pathCells.assign(chain.rbegin(), chain.rend());
        float length = 0.0f;
        measureChain(chain, length, bestTurns);
        // The margin lets the refinement accept a chain of equal length with fewer runs, since it
        // compares with a strict less-than. For a length of 10 the bound is 10.1; swapping one
        // straight step for a diagonal gives 10.41 and is refused.
        bestLength = length + 0.1f;
        RefinePath(work, startCell, goalCell);
        // Empty when no chain with fewer runs was found; the walked-back one then stays.
        if (!bestChain.empty())
            pathCells.assign(bestChain.rbegin(), bestChain.rend());
    }
    buildPoints(work, start, goal);
    straighten();
    setRates();
}

// Spreads costs breadth-first over the cells this character may walk on. A cell is queued when it
// is first reached; a cheaper way found later lowers its cost but does not queue it again.
void PersParent::spreadCosts(PathMap& work, const CellIndex& start) const
{
    for (PathCell& cell : work.Cells()) {
        cell.cost = kUnreached;
        cell.reached = false;
    }
    std::vector<CellIndex> queue{start};
    work.Cell(start).cost = 0.0f;
    for (std::size_t read = 0; read < queue.size(); ++read) {
        // A copy, not a reference: the push_back below may move the queue's storage.
        const CellIndex current = queue[read];
        PathCell& taken = work.Cell(current);
        // Neighbour gives no filler cells, so this check matters only for the start.
        if (!taken.notUse)
            taken.reached = true;
        for (int d = 0; d < 8; ++d) {
            const CellIndex next = work.Neighbour(current, d);
            if (!next.valid())
                continue;
            PathCell& neighbour = work.Cell(next);
            if (!neighbour.transparent || !CanWalkOn(neighbour.numPerson))
                continue;
            // A jump over fillers costs the same as a single step, however many cells it crosses.
            const float cost = taken.cost + stepLength(kDirectionSteps[d]);
            if (neighbour.cost > cost) {
                if (neighbour.cost >= kUnreachedBound)
                    queue.push_back(next);
                neighbour.cost = cost;
            }
        }
    }
}

// Goes from the goal to the cheapest reached neighbour again and again. The chain ends as soon as
// a cell touches the start, without adding the start cell; buildPoints moves the first point to
// the true start position anyway.
std::vector<CellIndex> PersParent::walkBack(const PathMap& work, const CellIndex& start, const CellIndex& goal) const
{
    std::vector<CellIndex> chain{goal};
    if (goal == start)
        return chain;
    CellIndex current = goal;
    // Costs fall towards the start, so no chain is longer than the grid has cells.
    for (std::size_t guard = work.Cells().size(); guard > 0; --guard) {
        CellIndex best;
        // Starting at the bound keeps cells that still have the unreached cost from being chosen.
        float bestCost = kUnreachedBound;
        for (int d = 0; d < 8; ++d) {
            const CellIndex next = work.Neighbour(current, d);
            if (!next.valid())
                continue;
            const PathCell& neighbour = work.Cell(next);
            if (!neighbour.reached || !neighbour.transparent || !CanWalkOn(neighbour.numPerson))
                continue;
            if (bestCost > neighbour.cost) {
                best = next;
                bestCost = neighbour.cost;
            } else if (neighbour.cost == bestCost && next.touches(start)) {
                best = start;
            }
        }
        if (!best.valid() || best == current)
            break;
        current = best;
        chain.push_back(current);
        if (current.touches(start))
            return chain;
    }
    // With no further neighbour to go to, the chain jumps straight to the start, so it still has
    // both ends. buildPoints can handle such long steps.
    chain.push_back(start);
    return chain;
}

// Looks for a chain with fewer runs than bestTurns and shorter than bestLength, which must both be
// set beforehand. The result is in bestChain, goal first, which stays empty if nothing better
// turns up.
void PersParent::RefinePath(const PathMap& work, const CellIndex& start, const CellIndex& goal)
{
    // A depth-first search over chains that fall in cost towards the start, kept on its own stack
    // so that no map can overflow the thread's: one frame per chain cell.
    struct Frame
    {
        CellIndex cell;
        GridStep lastStep;
        float length = 0.0f;
        int turns = 0;
        // Where the frame goes on trying once the branch above it has been popped.
        int nextDirection = 0;
    };
    static bool limitLogged = false;
    bestChain.clear();
    refineVisits = 1;
    refineDepth = 1;
    const long long budget = RefineVisitBudget(work.Cells().size());
    // No real step equals this one, so the first step counts as a turn and the turns match the
    // runs of measureChain.
    std::vector<Frame> frames{Frame{goal, GridStep{-10000, -10000}, 0.0f, 0, 0}};
    const auto arrive = [&](const Frame& frame) {
        if (frame.length < bestLength && frame.turns < bestTurns) {
            bestTurns = frame.turns;
            bestLength = frame.length + 0.1f;
            bestChain.clear();
            // At this moment the stack is exactly the chain from the goal to the arrived cell.
            for (const Frame& entry : frames)
                bestChain.push_back(entry.cell);
        }
    };
    if (goal == start)
        arrive(frames.back());
    while (!frames.empty()) {
        // The push_back below may move the stack, so this reference must not be used after it.
        Frame& frame = frames.back();
        // Once the budget is spent, each remaining frame is popped here and the loop runs out.
        if (frame.cell == start || frame.nextDirection >= 8 || refineVisits >= budget) {
            frames.pop_back();
            continue;
        }
        const int d = frame.nextDirection++;
        // Step and not Neighbour: fillers are never marked reached, so a branch ends at them and
        // refined chains contain no jumps.
        const CellIndex next = work.Step(frame.cell, d);
        if (!next.valid())
            continue;
        const PathCell& neighbour = work.Cell(next);
        // The strict fall in cost also keeps a chain from visiting a cell twice.
        if (!neighbour.reached || !neighbour.transparent || !(work.Cell(frame.cell).cost > neighbour.cost) ||
            !CanWalkOn(neighbour.numPerson))
            continue;
        const GridStep step = kDirectionSteps[d];
        const float length = frame.length + stepLength(step);
        // The neighbour's cost stands for the way still to go: with a bound of 10.1, a length of 4
        // and a cost of 6.5 make 10.5, and the branch is dropped.
        if (!(bestLength > neighbour.cost + length))
            continue;
        const int turns = step == frame.lastStep ? frame.turns : frame.turns + 1;
        // Turns never decrease along a chain, so one that has already used up the allowance cannot
        // win.
        if (turns >= bestTurns)
            continue;
        frames.push_back(Frame{next, step, length, turns, 0});
        ++refineVisits;
        refineDepth = std::max(refineDepth, static_cast<int>(frames.size()));
        if (next == start)
            arrive(frames.back());
        if (refineVisits >= budget && !limitLogged) {
            limitLogged = true;
            logMessage("Path search: the refinement stopped after " + std::to_string(budget) +
                       " steps (its budget on this map) and keeps the best path found so far");
        }
    }
}

void PersParent::buildPoints(const PathMap& work, const IPoint& start, const IPoint& goal)
{
    std::vector<CellIndex> cells = pathCells;
    // Doubled so that the start and the goal each get a point of their own.
    if (cells.size() == 1)
        cells.push_back(cells.front());
    int running = -1;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const bool last = i + 1 == cells.size();
        int direction = -1;
        if (!last) {
            GridStep step = stepBetween(cells[i], cells[i + 1]);
            // A jump keeps the direction walked so far; only a jump at the very beginning has none
            // and is reduced to a single step.
            if (longerThanOneCell(step) && running == -1)
                step = reducedStep(step);
            // A doubled cell gives the step (0,0), whose -1 is raised to 0. Only the last point
            // therefore has -1, which always differs from the point before it, so the goal is
            // never merged away.
            direction = longerThanOneCell(step) ? running : std::max(directionOfStep(step), 0);
        }
        running = direction;
        const PathCell& cell = work.Cell(cells[i]);
        PathPoint point{cell.height, cell.x, cell.y, direction, 1.0f, 0.0f};
        if (i == 0) {
            point.x = start.x;
            // The walker stands at y + height, so the height is taken off: a start at 300 on a
            // cell of height 20 gives y 280.
            point.y = saturatedInt(static_cast<long long>(start.y) - cell.height);
        }
        if (last) {
            point.x = goal.x;
            point.y = saturatedInt(static_cast<long long>(goal.y) - cell.height);
        }
        // Only the points where the direction or the height changes.
        if (pathPoints.empty() || point.direction != pathPoints.back().direction ||
            point.height != pathPoints.back().height)
            pathPoints.push_back(point);
    }
    // The end points were moved off their cells, so the grid direction of the first and last
    // segments may no longer fit and is taken from the real positions.
    if (pathPoints.size() >= 2)
        pathPoints[0].direction = directionBetween(pathPoints[0], pathPoints[1]);
    if (pathPoints.size() >= 3) {
        PathPoint& beforeLast = pathPoints[pathPoints.size() - 2];
        beforeLast.direction = directionBetween(beforeLast, pathPoints.back());
    }
}

// Removes middle points that lie almost on the line from the point before to the point after, if
// all three have the same height.
void PersParent::straighten()
{
    std::size_t i = 1;
    while (i + 1 < pathPoints.size()) {
        const PathPoint& prev = pathPoints[i - 1];
        const PathPoint& cur = pathPoints[i];
        const PathPoint& next = pathPoints[i + 1];
        if (prev.height == cur.height && cur.height == next.height) {
            const float toNextX = static_cast<float>(next.x) - static_cast<float>(prev.x);
            const float toNextY = static_cast<float>(next.y) - static_cast<float>(prev.y);
            const float toCurX = static_cast<float>(cur.x) - static_cast<float>(prev.x);
            const float toCurY = static_cast<float>(cur.y) - static_cast<float>(prev.y);
            const float average = (distance(toNextX, toNextY) + distance(toCurX, toCurY)) / 2.0f;
            const float delta =
                std::fabs(AngleDegrees(toCurX, toCurY) - AngleDegrees(toNextX, toNextY)) * 3.14159f / 180.0f;
            // For points (0,0), (100,2), (200,0) the average is 150 and the deviation 3, or 0.02
            // of it, so the middle one goes; at (100,4) the deviation is 6 and it stays. The
            // tangent makes a difference of 358 degrees count like 2. Three coinciding points give
            // 0/0, which fails the comparison and keeps the point.
            const float deviation = std::fabs(std::tan(delta) * average);
            if (deviation < 5.0f && deviation / average < 0.05f) {
                // The index stays, so the same previous point is tested against the next
                // candidate. The three references no longer name the same points after the erase.
                pathPoints.erase(pathPoints.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
        }
        ++i;
    }
}

// The last point has no segment and keeps the values from buildPoints.
void PersParent::setRates()
{
    for (std::size_t i = 0; i + 1 < pathPoints.size(); ++i) {
        PathPoint& point = pathPoints[i];
        const PathPoint& next = pathPoints[i + 1];
        const float dx = static_cast<float>(next.x) - static_cast<float>(point.x);
        // Measured between standing positions, so a change of height lengthens the segment.
        const float dy = static_cast<float>(next.y) + static_cast<float>(next.height) -
                         (static_cast<float>(point.y) + static_cast<float>(point.height));
        point.length = distance(dx, dy);
        // Avoids dividing by almost nothing; a rate of 10 passes the segment in a tenth of a
        // second, facing the way the next point does.
        if (point.length < 0.001f) {
            point.rate = 10.0f;
            point.direction = next.direction;
        } else {
            // At a speed of 50, a segment of 200 gets the rate 0.25 and takes four seconds.
            point.rate = walkSpeed() / point.length;
        }
    }
}
