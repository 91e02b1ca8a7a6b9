#include "scrollcontroller.h"

#include <QQuickWindow>
#include <QVariantAnimation>

void ScrollController::setView(QQuickItem *view) {
    if (_view == view)
        return;
    if (_animation)
        _animation->stop();
    _view = view;
    Q_EMIT viewChanged();
}

void ScrollController::scrollToEndAfterNextFrame() {
    QQuickWindow *window = _view ? _view->window() : nullptr;
    if (!window)
        return;
    // Requests made before the same frame would each restart the animation, from the same
    // place to the same end, one after another: one restart does the same.
    if (!_waitingForFrame) {
        _waitingForFrame = true;
        // frameSwapped may come from the render thread; the animation starts on this one.
        connect(
            window, &QQuickWindow::frameSwapped, this,
            [this] {
                _waitingForFrame = false;
                animateToEnd();
            },
            Qt::SingleShotConnection);
    }
    window->update();
}

bool ScrollController::isAnimating() const {
    return _animation && _animation->state() == QAbstractAnimation::Running;
}

qreal ScrollController::endOffset() const {
    const qreal originY = _view->property("originY").toReal();
    const qreal contentHeight = _view->property("contentHeight").toReal();
    const qreal top = originY - _view->property("topMargin").toReal();
    const qreal end = originY + contentHeight + _view->property("bottomMargin").toReal();
    return std::max(top, end - _view->height());
}

void ScrollController::animateToEnd() {
    if (!_view)
        return;
    if (!_animation) {
        _animation = new QVariantAnimation(this);
        _animation->setStartValue(0.0);
        _animation->setEndValue(1.0);
        _animation->setDuration(300);
        _animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(_animation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &value) { step(value.toReal()); });
    }
    _animation->stop();
    _from = _view->property("contentY").toReal();
    _animation->start();
}

void ScrollController::step(qreal progress) {
    if (!_view) {
        _animation->stop();
        return;
    }
    // The end is measured at every step: items the list builds on the way in are measured only
    // then, and the animation still lands on the real end.
    _view->setProperty("contentY", _from + (endOffset() - _from) * progress);
}
