#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QVariantAnimation;

// The scroll position of the message list. The list attaches itself as `view`; without a view
// there is nothing to scroll.
class ScrollController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the chat screen state")
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)

public:
    using QObject::QObject;

    QQuickItem *view() const { return _view; }
    void setView(QQuickItem *view);
    bool hasClients() const { return !_view.isNull(); }

    // After the next frame has been drawn, animates the list to its end (300 ms, ease-out cubic).
    void scrollToEndAfterNextFrame();
    bool isAnimating() const;

Q_SIGNALS:
    void viewChanged();

private:
    void animateToEnd();
    qreal endOffset() const;
    void step(qreal progress);

    QPointer<QQuickItem> _view;
    QPointer<QVariantAnimation> _animation;
    bool _waitingForFrame = false;
    qreal _from = 0;
};
