#pragma once
// The demo academy's routes, one function (and one file) per area of the academy's interface.
// A page that needs more of the academy adds its routes to the file of its area (or a new file
// listed here and in addAllRoutes).

#include "demo_api.h"

namespace demo {

void addSessionRoutes(DemoApi &api);           // health, sign-in, registration, account, password reset
void addCatalogueRoutes(DemoApi &api);         // courses, enrolments, categories, resources, support, wallet
void addPurchaseRoutes(DemoApi &api);          // coupons, wallet checkout, card payment, exams, certificates
void addLectureRoutes(DemoApi &api);           // questions, notes, instructor chat, progress, stream token
void addMediaRoutes(DemoApi &api);             // lesson streams, HLS, promo videos, thumbnails, uploaded files
void addInstructorRoutes(DemoApi &api);        // studio, course publication, uploads, payouts, conversations
void addAdminRoutes(DemoApi &api);             // administration, site content, super-administration
void addAuditorAccountantRoutes(DemoApi &api); // review queue, finance

inline void addAllRoutes(DemoApi &api)
{
    addSessionRoutes(api);
    addCatalogueRoutes(api);
    addPurchaseRoutes(api);
    addLectureRoutes(api);
    addMediaRoutes(api);
    addInstructorRoutes(api);
    addAdminRoutes(api);
    addAuditorAccountantRoutes(api);
}

} // namespace demo
