/*
 * Program entry: hands the arguments to Startup::Run and returns its exit code.
 */
#include "app/startup.h"

int main(int argc, char** argv)
{
    return Startup::Run(argc, argv);
}
