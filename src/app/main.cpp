/*
 * Passes the command line on and returns RunGame's exit status.
 */
#include "app/run_game.h"

int main(int argc, char** argv) {
    return RunGame(argc, argv);
}
