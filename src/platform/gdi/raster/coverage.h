// A set of pixels kept as sorted, disjoint runs per row, limited to a bounding box.
// Figures gather their outline and interior here so each pixel is painted once.
#pragma once

#include <vector>

#include "platform/gdi/win_types.h"

struct Run {
    int x0; // first pixel
    int x1; // one past the last pixel
};

class Coverage {
public:
    explicit Coverage(const RECT& bounds);

    const RECT& Bounds() const { return m_bounds; }
    bool IsEmptyBox() const { return m_bounds.right <= m_bounds.left || m_bounds.bottom <= m_bounds.top; }

    // Adds pixels x0 .. x1 - 1 of row y; whatever falls outside the bounds is dropped.
    void Add(int y, int x0, int x1);
    void AddPixel(int x, int y) { Add(y, x, x + 1); }
    // Sorts and merges the runs of every row; call after adding, before reading.
    void Normalize();
    // Removes the pixels of `other` (both normalised).
    void Subtract(const Coverage& other);
    bool Contains(int x, int y) const;

    const std::vector<Run>& RowRuns(int y) const;
    template <class F> void ForEach(F&& f) const
    {
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            for (const Run& r : m_rows[i])
                f(m_bounds.top + static_cast<int>(i), r.x0, r.x1);
    }

private:
    RECT m_bounds;
    std::vector<std::vector<Run>> m_rows;
};
