// The about window: product title, maker's name and a close button.
#include "Unit2.h"

#include "handlerguard.h"

TForm2::TForm2(QWidget* parent) : TForm(parent) {
    setupUi(this);
    DefinitionLoaded();
    setFollowsActiveWindow(true);
    BitBtn1->setFocus();
    connectGuarded(BitBtn1, &TBitBtn::Click, this, &TForm2::BitBtn1Click);
}

void TForm2::BitBtn1Click(QObject* /*Sender*/) {
    Close();
}
