/*
 * Paints the program's banner pictures into fixed-size pixmaps: a diagonal blue gradient, a faint
 * grid, a centred bold title and an optional smaller subtitle beneath it.
 */
#include "app/ui/Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace app {

namespace {

void DrawBanner(QPainter& p, const QRect& r, const QString& title, const QString& subtitle, int titleSize)
{
    QLinearGradient fill(r.topLeft(), r.bottomRight());
    fill.setColorAt(0.0, QColor(0x0b, 0x2a, 0x5b));
    fill.setColorAt(1.0, QColor(0x1d, 0x6f, 0xb8));
    p.fillRect(r, fill);
    // A stylised crosspoint grid: the routing matrix the program configures.
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    // Lines every 12 pixels, starting 8 pixels in from the left and top edges, in white at alpha
    // 40 so the gradient shows through.
    for (int x = r.left() + 8; x < r.right(); x += 12)
        p.drawLine(x, r.top(), x, r.bottom());
    for (int y = r.top() + 8; y < r.bottom(); y += 12)
        p.drawLine(r.left(), y, r.right(), y);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(titleSize);
    p.setFont(f);
    p.setPen(Qt::white);
    // With a subtitle, the title keeps the top two thirds and the subtitle the bottom half. On the
    // 420x220 splash the title centres in the top 147 pixels, and the subtitle, at 18 pixels
    // (54/3, never below 9), in the bottom 110.
    QRect top = r.adjusted(0, 0, 0, subtitle.isEmpty() ? 0 : -r.height() / 3);
    p.drawText(top, Qt::AlignCenter, title);
    if (!subtitle.isEmpty()) {
        f.setBold(false);
        f.setPixelSize(qMax(9, titleSize / 3));
        p.setFont(f);
        p.drawText(r.adjusted(0, r.height() / 2, 0, 0), Qt::AlignCenter, subtitle);
    }
}

} // namespace

QPixmap MakeHelmorPicture()
{
    QPixmap pixmap(180, 64);
    QPainter p(&pixmap);
    DrawBanner(p, pixmap.rect(), QStringLiteral("HELMOR"), QString(), 28);
    return pixmap;
}

QPixmap MakeSplashPicture()
{
    QPixmap pixmap(420, 220);
    QPainter p(&pixmap);
    DrawBanner(p, pixmap.rect(), QStringLiteral("HELMOR"), QStringLiteral("System Configuration Editor"), 54);
    return pixmap;
}

} // namespace app
