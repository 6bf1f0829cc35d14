-- Mardo's six tables.
--
-- Every table has a hidden "Key" column, the row's own identity: IdNo is
-- not unique (a second import appends the same identifiers), and a grid
-- edits exactly the row it shows through "Key".
-- Declared types: INTEGER whole number, REAL real number, DATE a date kept
-- as ISO text YYYY-MM-DD, TEXT a legacy byte string (one character per byte).
-- Identifiers are always quoted: Where, When, From, Until, Date and On are
-- SQL words.

CREATE TABLE "Customers" (
  "Key" INTEGER PRIMARY KEY,
  "IdNo" INTEGER,
  "Name" TEXT,
  "Street" TEXT,
  "Town" TEXT,
  "Where" TEXT,
  "WhereNo" INTEGER,
  "When" TEXT,
  "WhenNo" INTEGER,
  "BilledTo" DATE,
  "Phone" TEXT,
  "BankNo" TEXT,
  "Title" TEXT,
  "Term" INTEGER,
  "VatNo" TEXT,
  "Note" TEXT,
  "Language" TEXT,
  "Remark" TEXT,
  "Extra" TEXT
);

CREATE TABLE "Parts" (
  "Key" INTEGER PRIMARY KEY,
  "IdNo" INTEGER,
  "Name" TEXT,
  "Price" REAL,
  "NewPrice" REAL,
  "From" DATE,
  "Week" TEXT,
  "Month" TEXT,
  "NotFrom" DATE,
  "NotUntil" DATE,
  "OnHolidays" INTEGER,
  "Vat" INTEGER
);

CREATE TABLE "Subscriptions" (
  "Key" INTEGER PRIMARY KEY,
  "IdNo" INTEGER,
  "CusNo" INTEGER,
  "ParNo" INTEGER,
  "Week" TEXT,
  "Month" TEXT,
  "Hol1Begin" DATE,
  "Hol1End" DATE,
  "Hol2Begin" DATE,
  "Hol2End" DATE,
  "Once" DATE
);

CREATE TABLE "Bills" (
  "Key" INTEGER PRIMARY KEY,
  "IdNo" INTEGER,
  "BillNo" INTEGER,
  "CusNo" INTEGER,
  "From" DATE,
  "Until" DATE,
  "Date" DATE,
  "Total" INTEGER,
  "Paid" INTEGER,
  "On" DATE,
  "Vat" INTEGER,
  "InvoiceNo" INTEGER
);

CREATE TABLE "Rounds" (
  "Key" INTEGER PRIMARY KEY,
  "IdNo" INTEGER,
  "CusNo" INTEGER,
  "RoundNo" INTEGER
);

CREATE TABLE "Towns" (
  "Key" INTEGER PRIMARY KEY,
  "IdNo" INTEGER,
  "Name" TEXT,
  "PostCode" TEXT
);
