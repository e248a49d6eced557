#include "app/startup.h"

int main(int argc, char** argv)
{
    return App::Run(argc, argv);
}
