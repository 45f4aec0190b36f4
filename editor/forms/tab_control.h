#pragma once
// A tab control whose pages share its own coordinates: a control placed on a page at (x, y)
// twips stands at (x, y) from the tab control's top-left corner, tab strip included.

#include <QTabBar>
#include <QWidget>

#include <vector>

namespace forms {

class TabControl : public QWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);

    // Adds a tab and returns its page, which covers the whole control.
    QWidget* addTab(const QString& caption);

    int tabCount() const { return static_cast<int>(pages_.size()); }
    QString tabCaption(int index) const { return bar_->tabText(index); }
    QWidget* page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }

    int currentTab() const { return bar_->currentIndex(); }
    void setCurrentTab(int index) { bar_->setCurrentIndex(index); }

    QTabBar* tabBar() const { return bar_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPage(int index);

    QTabBar* bar_;
    QWidget* panel_;
    std::vector<QWidget*> pages_;
};

}  // namespace forms
