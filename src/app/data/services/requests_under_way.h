#pragma once
// Requests of the server client sent and not yet answered or failed, also those of clients that are
// gone: lets the app and tests wait for the answers under way before they end. Counted by
// ApiService's one send path (api_service.cpp).

int apiRequestsUnderWay();
// Reads (GET) that are shared while under way: identical reads started meanwhile wait for them.
int apiReadsInFlight();
