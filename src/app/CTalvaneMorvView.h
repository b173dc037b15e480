#pragma once
// The tag database window's content: the tree, kept 6 pixels smaller than the view in both
// directions. Creating the view creates the tree, makes it the model's tree and builds it (and
// fills it when the document asks for it); destroying the view removes the tree from the
// document and the model.

#include <QWidget>

class CTalvaneMorvDoc;
class CTalvaneMorvTree;
class DialogServices;

class CTalvaneMorvView final : public QWidget {
public:
    static constexpr int kTreeInset = 6;

    CTalvaneMorvView(DialogServices& services, CTalvaneMorvDoc& document, QWidget* parent = nullptr);
    ~CTalvaneMorvView() override;

    CTalvaneMorvTree* Tree() const { return m_tree; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DialogServices& m_services;
    CTalvaneMorvDoc& m_document;
    CTalvaneMorvTree* m_tree;
};
