/*
 * Program entry point: passes the arguments to editorMain and returns its result.
 */
#include "EditorMain.h"

int main(int argc, char** argv)
{
    return editorMain(argc, argv);
}
