#pragma once

#include <QFont>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QAbstractItemModel;
class QQmlComponent;

// Stacks the pieces of a reply top to bottom, `spacing` apart, one piece per row of `model`: a
// row whose "isCode" role is true is made from `codeDelegate`, any other from `textDelegate`,
// with the delegate's properties named like the model's roles set from them. Pieces of no height
// take no space.
//
// A short reply is made whole, as it arrives. Of a long one, a piece is made only when it comes
// near the window (a window's height above or below it) and destroyed again when it is far away, so
// a reply of any length holds only the few pieces around what is seen. A piece not made takes the
// height estimated from its text (see `textFont` and `codeFont`) until it has been made once; then
// the height it had. Pieces in view are made at once; the others near it a few at a time per frame.
// When a piece above the view turns out taller or shorter than estimated, the view that scrolls the
// column is moved by as much, so what is seen stays still.
//
// Placing is incremental: when a piece is added or changes height, only it and the pieces after
// it move, so a reply that grows at its end costs the same per frame however long it is.
class ReplyColumn : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(QAbstractItemModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QQmlComponent *textDelegate READ textDelegate WRITE setTextDelegate NOTIFY
                   textDelegateChanged)
    Q_PROPERTY(QQmlComponent *codeDelegate READ codeDelegate WRITE setCodeDelegate NOTIFY
                   codeDelegateChanged)
    // The fonts of text and code, for the estimated heights of pieces not made yet.
    Q_PROPERTY(QFont textFont READ textFont WRITE setTextFont NOTIFY textFontChanged)
    Q_PROPERTY(QFont codeFont READ codeFont WRITE setCodeFont NOTIFY codeFontChanged)

public:
    explicit ReplyColumn(QQuickItem *parent = nullptr);
    ~ReplyColumn() override;

    qreal spacing() const { return _spacing; }
    void setSpacing(qreal spacing);
    QAbstractItemModel *model() const { return _model; }
    void setModel(QAbstractItemModel *model);
    QQmlComponent *textDelegate() const { return _textDelegate; }
    void setTextDelegate(QQmlComponent *delegate);
    QQmlComponent *codeDelegate() const { return _codeDelegate; }
    void setCodeDelegate(QQmlComponent *delegate);
    QFont textFont() const { return _textFont; }
    void setTextFont(const QFont &font);
    QFont codeFont() const { return _codeFont; }
    void setCodeFont(const QFont &font);

    // The piece made for `row`, or null while it is not made.
    Q_INVOKABLE QQuickItem *pieceAt(int row) const;

Q_SIGNALS:
    void spacingChanged();
    void modelChanged();
    void textDelegateChanged();
    void codeDelegateChanged();
    void textFontChanged();
    void codeFontChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;
    void componentComplete() override;

private:
    struct Slot {
        QQuickItem *piece = nullptr; // made, or null
        qreal y = 0;
        qreal height = 0;
        bool measured = false; // `height` is the piece's own, at the current width
        bool isCode = false;
        qsizetype characters = 0; // of its text, for the estimate
        qsizetype lineBreaks = 0;
    };

    void reset();
    void readRoles();
    void rowsInserted(const QModelIndex &parent, int first, int last);
    void rowsRemoved(const QModelIndex &parent, int first, int last);
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles);
    void readRow(int row, Slot &slot);
    bool madeWhole() const;
    void makeWholeNow();
    qreal estimate(const Slot &slot) const;
    void measureFonts();
    void estimateAll();
    void placeFrom(qsizetype row);
    void place();
    void make(qsizetype row);
    void unmake(qsizetype row);
    void unmakeAll();
    void pieceResized();
    void setHeight(qsizetype row, qreal height);
    void cull();
    QQuickItem *scrollingView() const;

    qreal _spacing = 0;
    QPointer<QAbstractItemModel> _model;
    QPointer<QQmlComponent> _textDelegate;
    QPointer<QQmlComponent> _codeDelegate;
    QFont _textFont;
    QFont _codeFont;
    struct {
        qreal textCharacterWidth = 0;
        qreal textLineSpacing = 0;
        qreal codeLineSpacing = 0;
    } _metrics;
    int _isCodeRole = -1;
    QHash<QByteArray, int> _roles; // the model's roles by name

    QList<Slot> _slots;
    qsizetype _characters = 0;       // of all rows
    QList<qsizetype> _made;          // rows with a piece, in no order
    qsizetype _placeFrom = 0;        // the first slot whose place is out of date, or past the end
    qreal _shiftAbove = 0;           // how much pieces above the view grew since the last placing
    double _msPerCharacter = 0.0015; // what making a piece costs, measured as pieces are made
    QMetaObject::Connection _frames;
    QList<QMetaObject::Connection> _modelConnections;
};
