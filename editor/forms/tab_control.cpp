/*
 * Keeps a tab bar over a framed panel and one full-size page per tab, showing only the current
 * tab's page. Pages start at the control's top-left corner, so the bar is raised after each change
 * to stay above them.
 */
#include "editor/forms/tab_control.h"

#include <QFrame>
#include <QResizeEvent>

namespace forms {

TabControl::TabControl(QWidget* parent) : QWidget(parent) {
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    panel_ = panel;
    bar_ = new QTabBar(this);
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    connect(bar_, &QTabBar::currentChanged, this, &TabControl::showPage);
}

QWidget* TabControl::addTab(const QString& caption) {
    auto* page = new QWidget(this);
    page->setGeometry(rect());
    // The page is stored before the tab is added: adding the first tab changes the current index,
    // and showPage must already find its page.
    pages_.push_back(page);
    bar_->addTab(caption);
    bar_->raise();
    showPage(bar_->currentIndex());
    return page;
}

void TabControl::resizeEvent(QResizeEvent* event) {
    const int barHeight = bar_->sizeHint().height();
    bar_->setGeometry(0, 0, width(), barHeight);
    panel_->setGeometry(0, barHeight - 1, width(), height() - barHeight + 1);
    for (QWidget* page : pages_) page->setGeometry(rect());
    bar_->raise();
    QWidget::resizeEvent(event);
}

void TabControl::showPage(int index) {
    for (std::size_t i = 0; i < pages_.size(); ++i) pages_[i]->setVisible(static_cast<int>(i) == index);
    bar_->raise();
}

}  // namespace forms
