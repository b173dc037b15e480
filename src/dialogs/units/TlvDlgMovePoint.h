#pragma once
// "Move Point To": moves one configured point to a free position of its own unit or of another
// unit that can hold that kind of point (TlvPointMove decides which units and positions). The
// unit list shows the receiving units, the point list every position of the chosen unit;
// positions that cannot take the point are drawn grey and refuse the move. OK (or a double
// click on a position) moves the point and ends the dialog with Accepted; OK with no position
// chosen ends it with Rejected and moves nothing. The dialog only grows in height.
//
// After a move the opener's own parent (the "Configure I/O Units" dialog, when it opened the
// point dialog) hears of the source unit and, when it differs, of the destination unit.

#include <memory>

#include "app/TlvSelkinDialog.h"
#include "framework/objects/TlvTypeMask.h"

class QListWidget;
class TlvPointMove;

class TlvDlgMovePoint : public TlvSelkinDialog {
public:
    static const DialogDefinition kSpec;
    enum : int { kOk = 1, kCancel = 2, kUnits = 1701, kPoints = 1702 };

    TlvDlgMovePoint(DialogServices& app, int sourceUnitId, int pointId, const TlvTypeMask& pointType,
                    bool sameUnitOnly, QWidget* parent = nullptr);
    ~TlvDlgMovePoint() override;

    QListWidget* UnitList() const { return m_units; }
    QListWidget* PointList() const { return m_points; }
    // The OK command: moves to the position with the caret.
    void OnOK();

    // What the opener reads after Accepted.
    int SourceUnitId() const;
    int PointId() const;
    int DestinationUnitId() const;
    int NewIndex() const;
    const TlvTypeMask& PointType() const { return m_pointType; }
    int ChannelCount() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillPointList();
    // Widens the point list (and a shown dialog) for its longest text.
    void WidenForPoints();
    static constexpr int kPointListWidth = 340;

    std::unique_ptr<TlvPointMove> m_move;
    TlvTypeMask m_pointType;
    QListWidget* m_units;
    QListWidget* m_points;
    int m_destinationUnitId = -1;
};
