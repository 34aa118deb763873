// Resource ids of the Orvana program.
#define IDI_APP_ICON 101
