// Coupons, payment from the wallet, the sandbox card payment, the final exam and certificates.

#include "academy_rules.h"
#include "academy_views.h"
#include "demo_routes.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace demo {

namespace {

// The published course named by "course_id" in the body.
Json &bodyCourse(Call &call)
{
    // The id has to be a whole number from 1 to the qint32 maximum, so zero and negative ids are
    // turned away before the lookup.
    const qint64 courseId = requiredInteger(call.body, "course_id", 1, std::numeric_limits<qint32>::max());
    Json *course = call.store.find("courses", courseId);
    // An unknown id and an unpublished course get the same refusal. refuseField must not return,
    // because the line after it dereferences the pointer.
    if (!course || course->value("status", Json()) != "published")
        refuseField("course_id", u"This course is not available for enrolment."_s);
    return *course;
}

// The amounts of one order. Without a coupon the discount stays 0 and final equals original; with
// one, final is original less discount and never below 0.
struct Price {
    double original = 0;
    double discount = 0;
    double final = 0;
    QString couponCode; // upper-cased; empty without a coupon
    double discountPercent = 0;
};

// The price of the course for this order; a given coupon must be usable.
Price priceWith(DemoStore &store, const Json &course, const QString &couponCode)
{
    Price price;
    price.original = effectivePrice(course);
    price.final = price.original;
    if (couponCode.isEmpty())
        return price;
    // An empty text means that the coupon can be used. This check has to come before usableCoupon,
    // whose result is dereferenced below without a null test.
    const QString refusal = couponRefusal(store, couponCode, idOf(course));
    if (!refusal.isEmpty())
        refuseField("coupon_code", refusal);
    const Json *coupon = usableCoupon(store, couponCode);
    // The code comes from the stored coupon and not from the request, so orders, messages and
    // transactions show one spelling however the learner typed it.
    price.couponCode = textOf((*coupon)["code"]).toUpper();
    price.discountPercent = coupon->value("discount_percent", Json(0.0)).get<double>();
    // For example, 80.00 with a 25 percent coupon gives a discount of 20.00 and a final price of
    // 60.00. Above 100 percent the discount exceeds the price, and the max below holds the final
    // price at 0.
    price.discount = cents(price.original * price.discountPercent / 100.0);
    price.final = cents(std::max(0.0, price.original - price.discount));
    return price;
}

// Both ways of paying call this before they price or store anything, so an enrolled learner is
// neither charged nor given a new order.
void refuseWhenEnrolled(Call &call, const Json &course)
{
    if (isEnrolled(call.store, call.userId(), idOf(course)))
        refuse(409, u"You are already enrolled in this course."_s);
}

// Always prints two decimals: 7.5 becomes "$7.50".
QString money(double amount)
{
    return u"$%1"_s.arg(amount, 0, 'f', 2);
}

// The title fills both places marked %1. Title and text go in through a single arg call, so a "%1"
// or "%2" inside either of them is not replaced in turn.
httpengine::Reply htmlPage(const QString &title, const QString &text)
{
    // Both texts are fixed or checked by the caller: nothing from the request is echoed raw.
    const QString html = u"<!doctype html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                         "<body style=\"font-family:sans-serif;background:#0b1020;color:#e2e8f0;padding:48px\">"
                         "<h1>%1</h1><p>%2</p></body></html>"_s.arg(title.toHtmlEscaped(), text.toHtmlEscaped());
    return httpengine::Reply::bytes(200, html.toUtf8(), "text/html; charset=utf-8");
}

// Searches the orders one by one and returns a pointer into the table, or null when none matches.
// The verify route changes the order through it; appending to the table may move the rows, so do
// not hold the pointer across a push_back.
Json *findMepsOrder(DemoStore &store, const QString &orderId)
{
    for (Json &order : store.table("meps_orders")) {
        if (textOf(order.value("order_id", Json())) == orderId)
            return &order;
    }
    return nullptr;
}

// The course's exam, for a student enrolled in it (or its inspectors).
const Json &examOf(Call &call, const Json &course)
{
    // Access is checked before the exam is looked for, so someone outside the course gets 403
    // whether or not it has an exam.
    if (!isEnrolled(call.store, call.userId(), idOf(course)) && !inspectsCourse(call.user, course))
        refuse(403, u"Enrol in this course to take its exam."_s);
    const auto exam = course.find("exam");
    // A missing exam, one that is not an object and one without questions all count as no exam.
    // The submit route relies on this when it reads exam["questions"] without a test of its own.
    if (exam == course.end() || !exam->is_object() || exam->value("questions", Json::array()).empty())
        refuse(404, u"This course has no certification exam."_s);
    return *exam;
}

} // namespace

// Registers the routes; the handlers capture nothing and reach the store, the user and the body
// through Call. Each handler that changes the store makes its checks first, since a refusal leaves
// the handler at once and should leave no half-made purchase behind.
void addPurchaseRoutes(DemoApi &api)
{
    // A preview of the price: it stores nothing and does not reserve the coupon, which is checked
    // again when the learner pays.
    api.route("POST", u"/api/coupons/validate"_s, Access::Learner, [](Call &call) {
        const QString code = requiredText(call.body, "code", 40);
        const Json &course = bodyCourse(call);
        // Checked here ahead of priceWith, which would blame a field called "coupon_code"; this
        // body calls it "code", so the refusal is given without a field name.
        const QString refusal = couponRefusal(call.store, code, idOf(course));
        if (!refusal.isEmpty())
            refuse(422, refusal);
        const Price price = priceWith(call.store, course, code);
        Json body = success();
        body["message"] = utf8(u"Coupon %1 applied."_s.arg(price.couponCode));
        body["code"] = utf8(price.couponCode);
        body["discount_percent"] = price.discountPercent;
        body["original_price"] = cents(price.original);
        body["discount_amount"] = price.discount;
        body["final_price"] = price.final;
        return jsonReply(200, body);
    });

    // Pays from the wallet in one request: all refusals come first, then the debit, then the
    // enrolment.
    api.route("POST", u"/api/checkout"_s, Access::Learner, [](Call &call) {
        Json &course = bodyCourse(call);
        const QString method = optionalText(call.body, "payment_method", 20);
        // A missing payment method is taken as the wallet.
        if (!method.isEmpty() && method != u"wallet")
            refuseField("payment_method", u"Only wallet payments are taken here; pay by card through MEPS."_s);
        refuseWhenEnrolled(call, course);
        // The price is worked out from the stored course and coupon; no amount is read from the
        // request.
        const Price price = priceWith(call.store, course, optionalText(call.body, "coupon_code", 40));
        const double balance = call.user->value("wallet_balance", Json(0.0)).get<double>();
        // The small margin absorbs floating-point error in a balance built up by sums: 0.1 + 0.7
        // is stored as slightly less than 0.8 and must still pay a price of 0.8.
        if (price.final > balance + 1e-9) {
            refuse(402,
                u"Insufficient wallet balance: %1 available, %2 needed. Pay by card through MEPS instead."_s.arg(
                    money(balance), money(price.final)));
        }
        const QString title = textOf(course["title"]);
        // A free course, or one that a coupon brings down to 0, writes no debit but still goes
        // through the enrolment below.
        if (price.final > 0) {
            addTransaction(call.store, *call.user, u"debit"_s, price.final,
                u"Enrolment: "_s + title +
                    (price.couponCode.isEmpty() ? QString() : u" ("_s + price.couponCode + u')'));
        }
        enrol(call.store, *call.user, course, price.final, u"wallet"_s, price.couponCode);
        Json body = success();
        body["message"] = utf8(u"Enrolled in %1."_s.arg(title));
        body["course_id"] = idOf(course);
        body["amount_paid"] = price.final;
        // Read again from the user, because `balance` was taken before the debit.
        body["wallet_balance"] = call.user->value("wallet_balance", Json(0.0));
        // Takes the last row of "orders", so it relies on enrol having just appended this order;
        // nothing else may append to that table in between.
        body["order_reference"] = call.store.table("orders").back().value("reference", Json(""));
        return jsonReply(200, body);
    });

    // First half of the card payment: it records a pending order and enrols nobody. The verify
    // route completes it with the order id returned here.
    api.route("POST", u"/api/payments/meps/initiate"_s, Access::Learner, [](Call &call) {
        const Json &course = bodyCourse(call);
        refuseWhenEnrolled(call, course);
        const Price price = priceWith(call.store, course, optionalText(call.body, "coupon_code", 40));
        // An order with nothing to pay is sent to the wallet checkout, which accepts a price of 0.
        if (price.final <= 0)
            refuse(422, u"Nothing to pay: confirm the enrolment from your wallet."_s);
        const QString orderId = u"MEPS-"_s + DemoStore::randomHex(12).toUpper();
        Json order = Json::object();
        order["order_id"] = utf8(orderId);
        order["user_id"] = call.userId();
        order["course_id"] = idOf(course);
        // Amount and coupon are fixed at this point. Verification enrols with these stored values,
        // so a later change to the course price or the coupon does not alter the order.
        order["amount"] = price.final;
        order["coupon_code"] = utf8(price.couponCode);
        order["return_url"] = utf8(optionalText(call.body, "return_url", 2000));
        order["status"] = "pending";
        order["created_at"] = utf8(DemoStore::now());
        // The order is moved into the table, so the answer below is built from orderId and price
        // and must not read `order` again.
        call.store.table("meps_orders").push_back(std::move(order));
        Json body = success();
        body["message"] = "Sandbox card-payment session created.";
        body["mode"] = "sandbox";
        body["order_id"] = utf8(orderId);
        body["checkout_url"] = utf8(call.baseUrl() + u"/api/payments/meps/sandbox/"_s + orderId);
        body["amount"] = price.final;
        body["currency"] = "USD";
        return jsonReply(201, body);
    });

    // Second half of the card payment: finds the pending order, marks it paid and enrols the
    // learner at the stored amount.
    api.route("POST", u"/api/payments/meps/verify"_s, Access::Learner, [](Call &call) {
        Json &course = bodyCourse(call);
        const QString orderId = requiredText(call.body, "order_id", 64);
        const bool simulate = optionalBool(call.body, "simulate_success", false);
        Json *order = findMepsOrder(call.store, orderId);
        // Another learner's order is answered exactly like one that does not exist, so the reply
        // does not reveal that the id is in use.
        if (!order || order->value("user_id", Json()) != Json(call.userId()))
            refuse(404, u"Payment order not found."_s);
        if (order->value("course_id", Json()) != Json(idOf(course)))
            refuseField("order_id", u"This payment order belongs to another course."_s);
        // An order that is already paid skips this block and gets the same success answer, so
        // repeating the request does not enrol twice.
        if (order->value("status", Json()) != "paid") {
            // No card provider is asked: "simulate_success" in the body is what completes a
            // pending order, and without it the order stays pending.
            if (!simulate)
                refuse(402, u"The payment has not been completed yet."_s);
            // The learner may have enrolled from the wallet since the order was made. This has to
            // come before the status changes, so that a refused order is not left marked as paid.
            refuseWhenEnrolled(call, course);
            (*order)["status"] = "paid";
            (*order)["paid_at"] = utf8(DemoStore::now());
            enrol(call.store, *call.user, course, order->value("amount", Json(0.0)).get<double>(), u"meps"_s,
                textOf(order->value("coupon_code", Json(""))));
        }
        Json body = success();
        body["message"] = "Payment verified. The course is unlocked.";
        body["order_id"] = utf8(orderId);
        body["status"] = "paid";
        return jsonReply(200, body);
    });

    // Only shows a page; the order stays pending until the verify route is called. The id printed
    // is the stored one, and an unknown id gets a fixed text.
    api.route("GET", u"/api/payments/meps/sandbox/{order}"_s, Access::Public, [](Call &call) {
        const Json *order = findMepsOrder(call.store, call.param("order"));
        const QString text = order
            ? u"Order %1: the demo academy charges no card. Go back to Orvana and press \"Verify MEPS Payment\"."_s.arg(
                  textOf((*order)["order_id"]))
            : u"This sandbox payment order does not exist."_s;
        return htmlPage(u"Sandbox card payment"_s, text);
    });

    api.route("GET", u"/api/payments/meps/return"_s, Access::Public,
        [](Call &) { return htmlPage(u"Payment finished"_s, u"You can close this page and return to Orvana."_s); });

    api.route("GET", u"/api/courses/{id}/exam"_s, Access::Learner, [](Call &call) {
        const Json &course = visibleCourse(call.store, call.id("id"), call.user);
        // Called only for its refusals; the returned exam is not needed, because examJson builds
        // the answer from the course.
        examOf(call, course);
        return answer("exam", examJson(course));
    });

    // Marks the answers against the stored exam. "answers" is an object from question key to
    // option index, and the same access rules apply as for reading the exam.
    api.route("POST", u"/api/courses/{id}/exam-submit"_s, Access::Learner, [](Call &call) {
        const Json &course = visibleCourse(call.store, call.id("id"), call.user);
        const Json &exam = examOf(call, course);
        const Json &answers = requiredObject(call.body, "answers");
        const QString university = optionalText(call.body, "university", 200);
        // Every entry is checked before marking starts, even one whose key matches no question. A
        // text "1" or a fractional 1.0 is refused too.
        for (auto it = answers.begin(); it != answers.end(); ++it) {
            if (!it->is_number_integer())
                refuseField("answers", u"Each answer must be the whole-number index of an option."_s);
        }
        const Json &questions = exam["questions"];
        double total = 0;
        double earned = 0;
        int correct = 0;
        for (qsizetype position = 0; position < qsizetype(questions.size()); ++position) {
            const Json &question = questions[position];
            const double points = question.value("points", Json(10)).get<double>();
            // Points count towards the total whether or not the question was answered, so leaving
            // one out costs as much as a wrong answer.
            total += points;
            // A question without an id goes by its position from 0: the third one is looked up
            // under "2".
            const std::string key = question.contains("id") ? utf8(textOf(question["id"])) : std::to_string(position);
            const auto answer = answers.find(key);
            if (answer != answers.end() && *answer == question.value("correct_option_index", Json(-1))) {
                earned += points;
                ++correct;
            }
        }
        // With questions worth 10, 10 and 20 points and only the last one wrong, this is 20 * 100
        // / 40 = 50. An exam whose points add up to 0 scores 0 instead of dividing by zero.
        const double score = total > 0 ? std::round(earned * 100.0 / total) : 0.0;
        const int passing = exam.value("passing_percentage", Json(80)).get<int>();
        // The rounded score is compared, so 159 of 200 points, which is 79.5 percent, becomes 80
        // and passes a mark of 80.
        const bool passed = score >= passing;
        Json body = success();
        body["passed"] = passed;
        body["score_percentage"] = score;
        body["passing_percentage"] = passing;
        body["correct_answers"] = correct;
        body["total_questions"] = questions.size();
        // A pass leads to a certificate only when the course has the flag set; otherwise the next
        // branch answers with the result alone.
        if (passed && course.value("has_certificate", false) == true) {
            const Json &certificate = issueCertificate(call.store, *call.user, course, score, university);
            body["message"] =
                utf8(u"Congratulations! You passed with %1%; your certificate %2 is issued."_s.arg(score).arg(
                    textOf(certificate["code"])));
            body["certificate"] = certificateJson(call.store, certificate, call.baseUrl());
        } else if (passed) {
            body["message"] = utf8(u"Congratulations! You passed with %1%."_s.arg(score));
        } else {
            body["message"] = utf8(
                u"You scored %1%; %2% is needed to pass. Review the lessons and try again."_s.arg(score).arg(passing));
        }
        return jsonReply(200, body);
    });

    api.route("GET", u"/api/user/certificates"_s, Access::SignedIn, [](Call &call) {
        Json certificates = Json::array();
        for (const Json &certificate : call.store.table("certificates")) {
            // Keeps the caller's own certificates whatever their status, unlike the public list
            // below, which shows only valid ones.
            if (certificate.value("user_id", Json()) == Json(call.userId()))
                certificates.push_back(certificateJson(call.store, certificate, call.baseUrl()));
        }
        return answer("certificates", std::move(certificates));
    });

    api.route("GET", u"/api/certificates"_s, Access::Public, [](Call &call) {
        const QString search = call.query("search");
        Json certificates = Json::array();
        for (const Json &certificate : call.store.table("certificates")) {
            if (certificate.value("status", Json()) != "valid")
                continue;
            Json view = certificateJson(call.store, certificate, call.baseUrl());
            // One text holds the code, the student and both course titles, so a search may match
            // any of them. It has to be built before the view is moved into the list; an empty
            // search keeps every valid certificate.
            const QString haystack = textOf(view["certificate_code"]) + u' ' + textOf(view["student_name"]) + u' ' +
                textOf(view["course_title"]) + u' ' + textOf(view["course_title_ar"]);
            if (search.isEmpty() || haystack.contains(search, Qt::CaseInsensitive))
                certificates.push_back(std::move(view));
        }
        return answer("certificates", std::move(certificates));
    });

    api.route("GET", u"/api/certificates/verify/{code}"_s, Access::Public, [](Call &call) {
        const QString code = call.param("code").trimmed();
        for (const Json &certificate : call.store.table("certificates")) {
            // Codes match without regard to letter case, and the spaces around the requested one
            // are already trimmed. The first match gives the answer.
            if (textOf(certificate.value("code", Json())).compare(code, Qt::CaseInsensitive) != 0)
                continue;
            // Any stored status other than "valid" is reported as revoked. That is still a 200
            // answer, since the certificate was found; 404 is kept for a code that matches
            // nothing.
            const bool valid = certificate.value("status", Json()) == "valid";
            Json body = Json::object();
            body["verified"] = valid;
            body["status"] = valid ? "valid" : "revoked";
            body["message"] = valid ? "This certificate is authentic and active."
                                    : "This certificate has been revoked by the academy.";
            body["certificate"] = certificateJson(call.store, certificate, call.baseUrl());
            return jsonReply(200, body);
        }
        Json body = Json::object();
        body["verified"] = false;
        body["status"] = "not_found";
        body["message"] = "No certificate matches this ID.";
        return jsonReply(404, body);
    });
}

} // namespace demo
