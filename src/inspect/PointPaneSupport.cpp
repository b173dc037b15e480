/*
 * Builds the point panes' description boxes and More Info balloons, and enables or shows groups of
 * controls found by id. BalloonHtml turns a title and tab-separated text into a small HTML table,
 * which ShowBalloon shows as a tooltip under the anchor. The other helpers adjust widgets the
 * caller has already made.
 */
#include "inspect/PointPaneSupport.h"

#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>
#include <QToolTip>

#include "controls/ControlIds.h"

namespace pointpane {

QPlainTextEdit* DescriptionBox(int id, int lines, QWidget* parent) {
    auto* box = WithId(new QPlainTextEdit(parent), id);
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab stops every eight widths of 'x', so tab-separated columns line up.
    box->setTabStopDistance(box->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 8);
    // Fits exactly that many lines plus 10 pixels; with the vertical scroll bar off, any further
    // lines are cut off. At 15-pixel line spacing, 3 lines give 55.
    box->setFixedHeight(box->fontMetrics().lineSpacing() * lines + 10);
    return box;
}

QString BalloonHtml(const QString& title, const QString& text) {
    QString html = QStringLiteral("<b>%1</b><table cellspacing=\"0\" cellpadding=\"1\">").arg(title.toHtmlEscaped());
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const int tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            // A line without a tab spans both columns, followed by one non-breaking space.
            html += QStringLiteral("<tr><td colspan=\"2\">%1&nbsp;</td></tr>").arg(line.toHtmlEscaped());
            continue;
        }
        // For "Mode\t\tFast" the label is "Mode" and the leading tabs are stripped, leaving
        // "Fast"; any tabs left inside the value become four non-breaking spaces after escaping.
        QString value = line.mid(tab);
        while (value.startsWith(QLatin1Char('\t'))) value.remove(0, 1);
        html += QStringLiteral("<tr><td>%1</td><td>&nbsp;&nbsp;%2</td></tr>")
                    .arg(line.left(tab).toHtmlEscaped(), value.toHtmlEscaped().replace(QLatin1Char('\t'), QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;")));
    }
    return html + QStringLiteral("</table>");
}

void ShowBalloon(QWidget* anchor, const QString& title, const QString& text) {
    // Placed at the control's bottom-left corner, in screen coordinates.
    QToolTip::showText(anchor->mapToGlobal(QPoint(0, anchor->height())), BalloonHtml(title, text), anchor);
}

void FitPickerHeight(QWidget* picker, int rows) {
    auto* grid = qobject_cast<QTableWidget*>(picker);
    // Pickers that are not table widgets are left as they are.
    if (!grid) return;
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Heading height, plus rows times the default row height, plus the frame on both sides: 25 + 4
    // × 30 + 2 × 1 = 147.
    grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() +
                         rows * grid->verticalHeader()->defaultSectionSize() + 2 * grid->frameWidth());
}

void EnableControls(QWidget* parent, std::initializer_list<int> ids, bool enabled) {
    // Ids with no matching control are skipped.
    for (int id : ids)
        if (QWidget* w = FindControl(parent, id)) w->setEnabled(enabled);
}

void ShowControls(QWidget* parent, std::initializer_list<int> ids, bool shown) {
    for (int id : ids)
        if (QWidget* w = FindControl(parent, id)) w->setVisible(shown);
}

}  // namespace pointpane
