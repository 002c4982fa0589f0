#pragma once

#include <QtWidgets/QWidget>

class QLabel;

namespace ledra::client {

// The borderless start-up window: the picture "FACE.JPG" of the program
// folder when there is one, a frame, and a status line.
class TfrmSplash : public QWidget {
public:
    explicit TfrmSplash(const QString& programFolder, QWidget* parent = nullptr);

    // Shows the text at once, while the caller keeps the thread busy.
    void ShowStatus(const QString& text);
    QLabel* prompt() const { return m_prompt; }
    QLabel* image() const { return m_image; }

private:
    QLabel* m_image = nullptr;
    QLabel* m_prompt = nullptr;
};

} // namespace ledra::client
