#pragma once
// A list whose rows are tab-separated fields, shown in columns under a header.
//
// The rows keep their text (tests and callers read and set it as before); only the drawing changes: each field
// is drawn in its column and elided when it does not fit, so a long name can neither push the next field out of
// line nor widen the window. Columns are set in characters of the list's font; as rows come and go and the list
// is resized, each column widens to its head and its longest field as far as the list's width has room, left to
// right, and the last column takes what is left. The user may drag them wider; the list scrolls sideways when they
// are wider than the list.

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
    ~CColumnList() override;
    CColumnList(const CColumnList&) = delete;
    CColumnList& operator=(const CColumnList&) = delete;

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
    void FitColumns();

    QHeaderView* m_header;
    std::vector<int> m_setWidths; // per column, in pixels, as SetColumns gave them
    bool m_fitPending = false;
    std::vector<QMetaObject::Connection> m_modelConnections;
    int m_fittedWidth = -1; // the viewport width the columns were last fitted to
};

} // namespace util
