#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

namespace app {

// The credits of the About box: a script of lines, each drawn centred in the
// style its last character selects, laid out once from the top of the panel
// until the panel is full. The panel does not scroll.
class CreditsPanel : public QWidget
{
    Q_OBJECT
public:
    // What a line's last character makes of it.
    enum class LineKind
    {
        Bitmap,  // "^": the rest names a bitmap resource
        Title,   // tab: bold Arial 25, red
        Heading, // carriage return: bold Arial 15, blue
        Fixed,   // line feed: Fixedsys 15, black
        Plain,   // any other last character (drawn): thin Arial 15, black
        Empty,   // no character: advances by the height of "W"
    };

    struct TextStyle
    {
        QFont font;
        QColor colour;
    };

    // A line as laid out: its kind, what is drawn of it (the bitmap's name
    // for a bitmap line), and the band of the panel it takes.
    struct Line
    {
        LineKind kind = LineKind::Empty;
        QString text;
        int top = 0;
        int height = 0;
    };

    static LineKind KindOf(const QString& line);
    // The font and colour of a text line; an empty line is measured in the
    // plain style.
    static TextStyle StyleOf(LineKind kind);

    explicit CreditsPanel(QWidget* parent = nullptr);

    // The script and the character that separates its lines. A new script is
    // laid out again on the next paint.
    void SetCredits(const QString& script, QChar separator = u'|');
    void SetBackgroundColour(const QColor& colour);

    // The lines the first paint laid out, in order; empty before it.
    const QList<Line>& Lines() const { return lines_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void LayOut();

    QString script_;
    QChar separator_ = u'|';
    QColor background_ = Qt::white;
    QImage picture_;
    QList<Line> lines_;
};

} // namespace app
