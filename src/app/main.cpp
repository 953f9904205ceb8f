/*
 * Parses the command line, then either prints the parser's message and exits with its status or
 * runs the game.
 */
#include <cstdio>
#include <string>

#include "app/Application.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    app::Options options;
    std::string message;
    const int status = app::ParseOptions(argc, argv, options, message);
    if (status >= 0) {
        std::fprintf(status == 0 ? stdout : stderr, "%s\n", message.c_str());
        return status;
    }
    return app::Run(options);
}
