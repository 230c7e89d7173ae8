/*
 * Keeps clipped horizontal runs in one vector per row, indexed by y minus the box's top. Add only
 * appends, so runs may overlap until Normalize sorts and merges them. Subtract then walks two
 * sorted rows together and leaves sorted, disjoint runs again.
 */
#include "platform/gdi/raster/coverage.h"

#include <algorithm>

namespace {
const std::vector<Run> kNoRuns;
}

Coverage::Coverage(const RECT& bounds) : m_bounds(bounds)
{
    // An empty box gets no rows; Add still returns before indexing, since its clipping leaves no
    // row or no pixels.
    if (!IsEmptyBox())
        m_rows.resize(static_cast<std::size_t>(bounds.bottom - bounds.top));
}

void Coverage::Add(int y, int x0, int x1)
{
    if (y < m_bounds.top || y >= m_bounds.bottom)
        return;
    x0 = std::max<int>(x0, m_bounds.left);
    x1 = std::min<int>(x1, m_bounds.right);
    if (x0 >= x1)
        return;
    m_rows[static_cast<std::size_t>(y - m_bounds.top)].push_back(Run{x0, x1});
}

void Coverage::Normalize()
{
    for (auto& row : m_rows) {
        if (row.size() < 2)
            continue;
        std::sort(row.begin(), row.end(), [](const Run& a, const Run& b) { return a.x0 < b.x0; });
        std::size_t out = 0;
        for (std::size_t i = 1; i < row.size(); ++i) {
            // Touching runs merge too: {0,3} and {3,5} become {0,5}. The max keeps {0,9} whole
            // when {2,4} lies inside it.
            if (row[i].x0 <= row[out].x1)
                row[out].x1 = std::max(row[out].x1, row[i].x1);
            else
                row[++out] = row[i];
        }
        row.resize(out + 1);
    }
}

void Coverage::Subtract(const Coverage& other)
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        auto& row = m_rows[i];
        const auto& cut = other.RowRuns(m_bounds.top + static_cast<int>(i));
        if (row.empty() || cut.empty())
            continue;
        std::vector<Run> result;
        std::size_t c = 0;
        for (Run r : row) {
            // Runs are sorted, so a cut that ends before this run cannot touch a later one.
            while (c < cut.size() && cut[c].x1 <= r.x0)
                ++c;
            int x = r.x0;
            // k runs ahead without moving c, because one cut may reach into the next run. Run
            // {0,10} with cuts {2,4} and {6,12} leaves {0,2} and {4,6}.
            for (std::size_t k = c; k < cut.size() && cut[k].x0 < r.x1; ++k) {
                if (cut[k].x0 > x)
                    result.push_back(Run{x, cut[k].x0});
                x = std::max(x, cut[k].x1);
            }
            if (x < r.x1)
                result.push_back(Run{x, r.x1});
        }
        row = std::move(result);
    }
}

bool Coverage::Contains(int x, int y) const
{
    for (const Run& r : RowRuns(y))
        if (x >= r.x0 && x < r.x1)
            return true;
    return false;
}

const std::vector<Run>& Coverage::RowRuns(int y) const
{
    if (y < m_bounds.top || y >= m_bounds.bottom)
        return kNoRuns;
    return m_rows[static_cast<std::size_t>(y - m_bounds.top)];
}
