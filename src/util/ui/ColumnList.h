#pragma once
// A list whose rows are tab-separated fields, shown in columns under a header.
//
// The rows keep their text (tests and callers read and set it as before); only the drawing changes: each field
// is drawn in its column and elided when it does not fit, so a long name can neither push the next field out of
// line nor widen the window. Columns are sized in characters of the list's font and the user may drag them
// wider; the list scrolls sideways when they are wider than the list.

#include <QListWidget>
#include <QString>

#include <vector>

class QHeaderView;

namespace util {

struct ListColumn
{
    QString heading;
    int chars; // width in average characters of the list's font
};

class CColumnList : public QListWidget
{
    Q_OBJECT
public:
    explicit CColumnList(QWidget* parent = nullptr);
    CColumnList(const std::vector<ListColumn>& columns, QWidget* parent = nullptr);

    void SetColumns(const std::vector<ListColumn>& columns);
    QHeaderView* Header() const { return m_header; }
    int ColumnCount() const;
    // The field of a row's text shown in a column (the last column shows every field from there on).
    static QString Field(const QString& rowText, int column, int columnCount);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void PlaceHeader();

    QHeaderView* m_header;
};

} // namespace util
