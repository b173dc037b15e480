#pragma once
// The shown rows of a feature page by caption, as the tests name them: the n-th row of a caption
// (captions repeat under the headings of ports and blocks), its value or address text, and an
// edit of its value as the list takes it from an editor.

#include <QString>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "controls/TlvHorizontalListControl.h"
#include "inspect/engine/pages/FeatureRows.h"
#include "inspect/pages/TlvFeaturePage.h"

namespace testsupport {

// -1 when the caption has no n-th shown row.
inline int NthRowOf(TlvFeaturePage* page, const std::string& caption, int nth = 0) {
    const std::string wanted = feature::TrimmedCaption(caption);
    const auto& rows = page->ShownRows();
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (feature::TrimmedCaption(rows[r].caption) == wanted && nth-- == 0) return static_cast<int>(r);
    return -1;
}

inline void EditRowValue(TlvFeaturePage* page, const std::string& caption, const QString& text, int nth = 0) {
    const int row = NthRowOf(page, caption, nth);
    ASSERT_GE(row, 0) << caption;
    page->List()->SetItemText(row, 2, text);
}

// "<no row>" when the caption is not shown.
inline QString RowText(TlvFeaturePage* page, const std::string& caption, int column, int nth = 0) {
    const int row = NthRowOf(page, caption, nth);
    return row < 0 ? QStringLiteral("<no row>") : page->List()->GetItemText(row, column);
}
inline QString RowValue(TlvFeaturePage* page, const std::string& caption, int nth = 0) {
    return RowText(page, caption, 2, nth);
}
inline QString RowAddress(TlvFeaturePage* page, const std::string& caption, int nth = 0) {
    return RowText(page, caption, 0, nth);
}

// The editable rows' texts by caption (the n-th of a repeated caption under its own key).
inline std::map<std::string, QString> EditableTexts(TlvFeaturePage& page) {
    std::map<std::string, QString> texts;
    std::map<std::string, int> seen;
    const auto& rows = page.ShownRows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r);
        if (!rows[r].value || rows[r].secret || page.List()->GetRowEditKind(row) == 0) continue;
        const std::string caption = feature::TrimmedCaption(rows[r].caption);
        texts[caption + "#" + std::to_string(seen[caption]++)] = page.List()->GetItemText(row, 2);
    }
    return texts;
}

// The value rows that take an edit and that kind of row.
inline std::vector<int> RowsOfKind(TlvFeaturePage& page, const std::function<bool(const feature::ShownRow&)>& wanted) {
    std::vector<int> rows;
    const auto& shown = page.ShownRows();
    for (std::size_t r = 0; r < shown.size(); ++r)
        if (shown[r].value && wanted(shown[r]) && page.List()->GetRowEditKind(static_cast<int>(r)) != 0)
            rows.push_back(static_cast<int>(r));
    return rows;
}

}  // namespace testsupport
