// LedraEnt2: the desktop client.
#include "client/shell/ProgramMain.h"

int main(int argc, char** argv)
{
    return ledra::client::ProgramMain(argc, argv);
}
