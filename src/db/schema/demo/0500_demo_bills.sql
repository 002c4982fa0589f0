-- Demonstration business of the company: four purchases and three sales
-- posted in the main store, one receipt from a customer and a sales draft,
-- dated in the last four weeks before the account set was made ({{DATE:n}}
-- is the date n days before, {{YMD:n}} the same as yyyymmdd, {{PERIOD:n}}
-- its month). Posted rows follow the sign rules of the bill tables: goods
-- rows carry the stock change (+ in, - out) and its cost, the partner's
-- account row the receivable (+) or payable (-); the stock tables and the
-- last prices agree with the rows. Prices without tax.

INSERT INTO sd_lead (Date, Number, billstyle, ZY, dcid, zcid, ccid, proctid, Period, Draft, ZDR, accte, DJJE) VALUES ('{{DATE:25}}', 'JH-{{YMD:25}}-001', 34, '办公用品首批进货', '0000000007', '0000000004', '0000000001', '0000000003', {{PERIOD:25}}, 2, '0000000001', '0000000001', 62900000);
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, ccid, scid, proctid, goodsno, qty, price, total, agi, agiprice, agitotal, cbprice, cbtotal, HS_price, CJ_total) SELECT dcode, 34, '{{DATE:25}}', {{PERIOD:25}}, '0000100012', '0000000007', '0000000004', '0000000001', '000000000100001', '0000000003', 1, 20000000000, 1850000000, 37000000, 100000000, 1850000000, 37000000, 1850000000, 37000000, 1850000000, 37000000 FROM sd_lead WHERE Number = 'JH-{{YMD:25}}-001';
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, ccid, scid, proctid, goodsno, qty, price, total, agi, agiprice, agitotal, cbprice, cbtotal, HS_price, CJ_total) SELECT dcode, 34, '{{DATE:25}}', {{PERIOD:25}}, '0000100012', '0000000007', '0000000004', '0000000001', '000000000100002', '0000000003', 2, 50000000000, 120000000, 6000000, 100000000, 120000000, 6000000, 120000000, 6000000, 120000000, 6000000 FROM sd_lead WHERE Number = 'JH-{{YMD:25}}-001';
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, ccid, scid, proctid, goodsno, qty, price, total, agi, agiprice, agitotal, cbprice, cbtotal, HS_price, CJ_total) SELECT dcode, 34, '{{DATE:25}}', {{PERIOD:25}}, '0000100012', '0000000007', '0000000004', '0000000001', '000000000100003', '0000000003', 3, 30000000000, 480000000, 14400000, 100000000, 480000000, 14400000, 480000000, 14400000, 480000000, 14400000 FROM sd_lead WHERE Number = 'JH-{{YMD:25}}-001';
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, ccid, scid, proctid, goodsno, qty, price, total, agi, agiprice, agitotal, cbprice, cbtotal, HS_price, CJ_total) SELECT dcode, 34, '{{DATE:25}}', {{PERIOD:25}}, '0000100012', '0000000007', '0000000004', '0000000001', '000000000100004', '0000000003', 4, 5000000000, 1100000000, 5500000, 100000000, 1100000000, 5500000, 1100000000, 5500000, 1100000000, 5500000 FROM sd_lead WHERE Number = 'JH-{{YMD:25}}-001';
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, proctid, goodsno, total, DF_Ttotal) SELECT dcode, 34, '{{DATE:25}}', {{PERIOD:25}}, '000020000300001', '0000000007', '0000000004', '0000000003', 5, -62900000, 62900000 FROM sd_lead WHERE Number = 'JH-{{YMD:25}}-001';
INSERT INTO XT_djdayNum (billstyle, djdate, MaxNo) SELECT 34, '{{DATE:25}}', 1 WHERE NOT EXISTS (SELECT 1 FROM XT_djdayNum WHERE billstyle = 34 AND djdate = '{{DATE:25}}');
UPDATE XT_djdayNum SET MaxNo = 1 WHERE billstyle = 34 AND djdate = '{{DATE:25}}';

INSERT INTO sd_lead (Date, Number, billstyle, ZY, dcid, zcid, ccid, proctid, Period, Draft, ZDR, accte, DJJE) VALUES ('{{DATE:22}}', 'JH-{{YMD:22}}-001', 34, '电脑配件进货', '0000000008', '0000000004', '0000000001', '0000000003', {{PERIOD:22}}, 2, '0000000001', '0000000001', 81200000);
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, ccid, scid, proctid, goodsno, qty, price, total, agi, agiprice, agitotal, cbprice, cbtotal, HS_price, CJ_total) SELECT dcode, 34, '{{DATE:22}}', {{PERIOD:22}}, '0000100012', '0000000008', '0000000004', '0000000001', '000000000200001', '0000000003', 1, 8000000000, 3500000000, 28000000, 100000000, 3500000000, 28000000, 3500000000, 28000000, 3500000000, 28000000 FROM sd_lead WHERE Number = 'JH-{{YMD:22}}-001';
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, ccid, scid, proctid, goodsno, qty, price, total, agi, agiprice, agitotal, cbprice, cbtotal, HS_price, CJ_total) SELECT dcode, 34, '{{DATE:22}}', {{PERIOD:22}}, '0000100012', '0000000008', '0000000004', '0000000001', '000000000200002', '0000000003', 2, 6000000000, 4200000000, 25200000, 100000000, 4200000000, 25200000, 4200000000, 25200000, 4200000000, 25200000 FROM sd_lead WHERE Number = 'JH-{{YMD:22}}-001';
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, ccid, scid, proctid, goodsno, qty, price, total, agi, agiprice, agitotal, cbprice, cbtotal, HS_price, CJ_total) SELECT dcode, 34, '{{DATE:22}}', {{PERIOD:22}}, '0000100012', '0000000008', '0000000004', '0000000001', '000000000200003', '0000000003', 3, 10000000000, 2800000000, 28000000, 100000000, 2800000000, 28000000, 2800000000, 28000000, 2800000000, 28000000 FROM sd_lead WHERE Number = 'JH-{{YMD:22}}-001';
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, proctid, goodsno, total, DF_Ttotal) SELECT dcode, 34, '{{DATE:22}}', {{PERIOD:22}}, '000020000300001', '0000000008', '0000000004', '0000000003', 4, -81200000, 81200000 FROM sd_lead WHERE Number = 'JH-{{YMD:22}}-001';
INSERT INTO XT_djdayNum (billstyle, djdate, MaxNo) SELECT 34, '{{DATE:22}}', 1 WHERE NOT EXISTS (SELECT 1 FROM XT_djdayNum WHERE billstyle = 34 AND djdate = '{{DATE:22}}');
UPDATE XT_djdayNum SET MaxNo = 1 WHERE billstyle = 34 AND djdate = '{{DATE:22}}';

INSERT INTO sd_lead (Date, Number, billstyle, ZY, dcid, zcid, ccid, proctid, Period, Draft, ZDR, accte, DJJE) VALUES ('{{DATE:20}}', 'JH-{{YMD:20}}-001', 34, '饮料进货', '0000000009', '0000000004', '0000000001', '0000000003', {{PERIOD:20}}, 2, '0000000001', '0000000001', 3840000);
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, ccid, scid, proctid, goodsno, qty, price, total, agi, agiprice, agitotal, cbprice, cbtotal, HS_price, CJ_total) SELECT dcode, 34, '{{DATE:20}}', {{PERIOD:20}}, '0000100012', '0000000009', '0000000004', '0000000001', '000000000300001', '0000000003', 1, 48000000000, 80000000, 3840000, 100000000, 80000000, 3840000, 80000000, 3840000, 80000000, 3840000 FROM sd_lead WHERE Number = 'JH-{{YMD:20}}-001';
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, proctid, goodsno, total, DF_Ttotal) SELECT dcode, 34, '{{DATE:20}}', {{PERIOD:20}}, '000020000300001', '0000000009', '0000000004', '0000000003', 2, -3840000, 3840000 FROM sd_lead WHERE Number = 'JH-{{YMD:20}}-001';
INSERT INTO XT_djdayNum (billstyle, djdate, MaxNo) SELECT 34, '{{DATE:20}}', 1 WHERE NOT EXISTS (SELECT 1 FROM XT_djdayNum WHERE billstyle = 34 AND djdate = '{{DATE:20}}');
UPDATE XT_djdayNum SET MaxNo = 1 WHERE billstyle = 34 AND djdate = '{{DATE:20}}';

INSERT INTO sd_lead (Date, Number, billstyle, ZY, dcid, zcid, ccid, proctid, Period, Draft, ZDR, accte, DJJE) VALUES ('{{DATE:20}}', 'JH-{{YMD:20}}-002', 34, '食品进货', '0000000010', '0000000004', '0000000001', '0000000003', {{PERIOD:20}}, 2, '0000000001', '0000000001', 12800000);
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, ccid, scid, proctid, goodsno, qty, price, total, agi, agiprice, agitotal, cbprice, cbtotal, HS_price, CJ_total) SELECT dcode, 34, '{{DATE:20}}', {{PERIOD:20}}, '0000100012', '0000000010', '0000000004', '0000000001', '000000000300004', '0000000003', 1, 4000000000, 3200000000, 12800000, 100000000, 3200000000, 12800000, 3200000000, 12800000, 3200000000, 12800000 FROM sd_lead WHERE Number = 'JH-{{YMD:20}}-002';
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, proctid, goodsno, total, DF_Ttotal) SELECT dcode, 34, '{{DATE:20}}', {{PERIOD:20}}, '000020000300001', '0000000010', '0000000004', '0000000003', 2, -12800000, 12800000 FROM sd_lead WHERE Number = 'JH-{{YMD:20}}-002';
INSERT INTO XT_djdayNum (billstyle, djdate, MaxNo) SELECT 34, '{{DATE:20}}', 2 WHERE NOT EXISTS (SELECT 1 FROM XT_djdayNum WHERE billstyle = 34 AND djdate = '{{DATE:20}}');
UPDATE XT_djdayNum SET MaxNo = 2 WHERE billstyle = 34 AND djdate = '{{DATE:20}}';

INSERT INTO sd_lead (Date, Number, billstyle, ZY, dcid, zcid, ccid, proctid, Period, Draft, ZDR, accte, DJJE) VALUES ('{{DATE:15}}', 'XS-{{YMD:15}}-001', 11, '博远科技办公采购', '0000000001', '0000000002', '0000000001', '0000000002', {{PERIOD:15}}, 2, '0000000001', '0000000001', 31050000);
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, ccid, scid, proctid, goodsno, qty, price, total, agi, agiprice, agitotal, cbprice, cbtotal, HS_price, CJ_total) SELECT dcode, 11, '{{DATE:15}}', {{PERIOD:15}}, '0000100012', '0000000001', '0000000002', '0000000001', '000000000100001', '0000000002', 1, -6000000000, 2300000000, -13800000, 100000000, 2300000000, -13800000, 1850000000, -11100000, 2300000000, -13800000 FROM sd_lead WHERE Number = 'XS-{{YMD:15}}-001';
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, ccid, scid, proctid, goodsno, qty, price, total, agi, agiprice, agitotal, cbprice, cbtotal, HS_price, CJ_total) SELECT dcode, 11, '{{DATE:15}}', {{PERIOD:15}}, '0000100012', '0000000001', '0000000002', '0000000001', '000000000200001', '0000000002', 2, -2000000000, 4500000000, -9000000, 100000000, 4500000000, -9000000, 3500000000, -7000000, 4500000000, -9000000 FROM sd_lead WHERE Number = 'XS-{{YMD:15}}-001';
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, ccid, scid, proctid, goodsno, qty, price, total, agi, agiprice, agitotal, cbprice, cbtotal, HS_price, CJ_total) SELECT dcode, 11, '{{DATE:15}}', {{PERIOD:15}}, '0000100012', '0000000001', '0000000002', '0000000001', '000000000200002', '0000000002', 3, -1500000000, 5500000000, -8250000, 100000000, 5500000000, -8250000, 4200000000, -6300000, 5500000000, -8250000 FROM sd_lead WHERE Number = 'XS-{{YMD:15}}-001';
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, proctid, goodsno, total, JF_Ttotal) SELECT dcode, 11, '{{DATE:15}}', {{PERIOD:15}}, '0000100005', '0000000001', '0000000002', '0000000002', 4, 31050000, 31050000 FROM sd_lead WHERE Number = 'XS-{{YMD:15}}-001';
INSERT INTO XT_djdayNum (billstyle, djdate, MaxNo) SELECT 11, '{{DATE:15}}', 1 WHERE NOT EXISTS (SELECT 1 FROM XT_djdayNum WHERE billstyle = 11 AND djdate = '{{DATE:15}}');
UPDATE XT_djdayNum SET MaxNo = 1 WHERE billstyle = 11 AND djdate = '{{DATE:15}}';

INSERT INTO sd_lead (Date, Number, billstyle, ZY, dcid, zcid, ccid, proctid, Period, Draft, ZDR, accte, DJJE) VALUES ('{{DATE:10}}', 'XS-{{YMD:10}}-001', 11, '海天超市补货', '0000000005', '0000000002', '0000000001', '0000000002', {{PERIOD:10}}, 2, '0000000001', '0000000001', 9720000);
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, ccid, scid, proctid, goodsno, qty, price, total, agi, agiprice, agitotal, cbprice, cbtotal, HS_price, CJ_total) SELECT dcode, 11, '{{DATE:10}}', {{PERIOD:10}}, '0000100012', '0000000005', '0000000002', '0000000001', '000000000300001', '0000000002', 1, -24000000000, 120000000, -2880000, 100000000, 120000000, -2880000, 80000000, -1920000, 120000000, -2880000 FROM sd_lead WHERE Number = 'XS-{{YMD:10}}-001';
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, ccid, scid, proctid, goodsno, qty, price, total, agi, agiprice, agitotal, cbprice, cbtotal, HS_price, CJ_total) SELECT dcode, 11, '{{DATE:10}}', {{PERIOD:10}}, '0000100012', '0000000005', '0000000002', '0000000001', '000000000300004', '0000000002', 2, -1200000000, 4200000000, -5040000, 100000000, 4200000000, -5040000, 3200000000, -3840000, 4200000000, -5040000 FROM sd_lead WHERE Number = 'XS-{{YMD:10}}-001';
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, ccid, scid, proctid, goodsno, qty, price, total, agi, agiprice, agitotal, cbprice, cbtotal, HS_price, CJ_total) SELECT dcode, 11, '{{DATE:10}}', {{PERIOD:10}}, '0000100012', '0000000005', '0000000002', '0000000001', '000000000100002', '0000000002', 3, -10000000000, 180000000, -1800000, 100000000, 180000000, -1800000, 120000000, -1200000, 180000000, -1800000 FROM sd_lead WHERE Number = 'XS-{{YMD:10}}-001';
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, proctid, goodsno, total, JF_Ttotal) SELECT dcode, 11, '{{DATE:10}}', {{PERIOD:10}}, '0000100005', '0000000005', '0000000002', '0000000002', 4, 9720000, 9720000 FROM sd_lead WHERE Number = 'XS-{{YMD:10}}-001';
INSERT INTO XT_djdayNum (billstyle, djdate, MaxNo) SELECT 11, '{{DATE:10}}', 1 WHERE NOT EXISTS (SELECT 1 FROM XT_djdayNum WHERE billstyle = 11 AND djdate = '{{DATE:10}}');
UPDATE XT_djdayNum SET MaxNo = 1 WHERE billstyle = 11 AND djdate = '{{DATE:10}}';

INSERT INTO sd_lead (Date, Number, billstyle, ZY, dcid, zcid, ccid, proctid, Period, Draft, ZDR, accte, DJJE) VALUES ('{{DATE:5}}', 'XS-{{YMD:5}}-001', 11, '明达贸易订货', '0000000002', '0000000003', '0000000001', '0000000002', {{PERIOD:5}}, 2, '0000000001', '0000000001', 14650000);
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, ccid, scid, proctid, goodsno, qty, price, total, agi, agiprice, agitotal, cbprice, cbtotal, HS_price, CJ_total) SELECT dcode, 11, '{{DATE:5}}', {{PERIOD:5}}, '0000100012', '0000000002', '0000000003', '0000000001', '000000000200003', '0000000002', 1, -3000000000, 3800000000, -11400000, 100000000, 3800000000, -11400000, 2800000000, -8400000, 3800000000, -11400000 FROM sd_lead WHERE Number = 'XS-{{YMD:5}}-001';
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, ccid, scid, proctid, goodsno, qty, price, total, agi, agiprice, agitotal, cbprice, cbtotal, HS_price, CJ_total) SELECT dcode, 11, '{{DATE:5}}', {{PERIOD:5}}, '0000100012', '0000000002', '0000000003', '0000000001', '000000000100003', '0000000002', 2, -5000000000, 650000000, -3250000, 100000000, 650000000, -3250000, 480000000, -2400000, 650000000, -3250000 FROM sd_lead WHERE Number = 'XS-{{YMD:5}}-001';
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, proctid, goodsno, total, JF_Ttotal) SELECT dcode, 11, '{{DATE:5}}', {{PERIOD:5}}, '0000100005', '0000000002', '0000000003', '0000000002', 3, 14650000, 14650000 FROM sd_lead WHERE Number = 'XS-{{YMD:5}}-001';
INSERT INTO XT_djdayNum (billstyle, djdate, MaxNo) SELECT 11, '{{DATE:5}}', 1 WHERE NOT EXISTS (SELECT 1 FROM XT_djdayNum WHERE billstyle = 11 AND djdate = '{{DATE:5}}');
UPDATE XT_djdayNum SET MaxNo = 1 WHERE billstyle = 11 AND djdate = '{{DATE:5}}';

INSERT INTO sd_lead (Date, Number, billstyle, ZY, dcid, zcid, ccid, proctid, Period, Draft, ZDR, accte, DJJE) VALUES ('{{DATE:1}}', 'XS-{{YMD:1}}-001', 11, '新锐文化用品询价（草稿）', '0000000003', '0000000003', '0000000001', '0000000002', {{PERIOD:1}}, 1, '0000000001', '', 1500000);
INSERT INTO cddraft (dcode, billstyle, date, period, acid, dcid, zcid, ccid, scid, proctid, goodsno, qty, price, total, agi, agiprice, agitotal, cbprice, cbtotal, HS_price, CJ_total) SELECT dcode, 11, '{{DATE:1}}', {{PERIOD:1}}, '0000100012', '0000000003', '0000000003', '0000000001', '000000000100004', '0000000002', 1, -1000000000, 1500000000, -1500000, 100000000, 1500000000, -1500000, 1100000000, -1100000, 1500000000, -1500000 FROM sd_lead WHERE Number = 'XS-{{YMD:1}}-001';
INSERT INTO XT_djdayNum (billstyle, djdate, MaxNo) SELECT 11, '{{DATE:1}}', 1 WHERE NOT EXISTS (SELECT 1 FROM XT_djdayNum WHERE billstyle = 11 AND djdate = '{{DATE:1}}');
UPDATE XT_djdayNum SET MaxNo = 1 WHERE billstyle = 11 AND djdate = '{{DATE:1}}';

INSERT INTO sd_lead (Date, Number, billstyle, ZY, dcid, zcid, proctid, Period, Draft, ZDR, accte, DJJE) VALUES ('{{DATE:3}}', 'SK-{{YMD:3}}-001', 4, '收博远科技货款', '0000000001', '0000000002', '0000000002', {{PERIOD:3}}, 2, '0000000001', '0000000001', 20000000);
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, proctid, goodsno, total, JF_Ttotal) SELECT dcode, 4, '{{DATE:3}}', {{PERIOD:3}}, '000010000200001', '0000000001', '0000000002', '0000000002', 1, 20000000, 20000000 FROM sd_lead WHERE Number = 'SK-{{YMD:3}}-001';
INSERT INTO dly (dcode, billstyle, date, period, acid, dcid, zcid, proctid, goodsno, total, DF_Ttotal) SELECT dcode, 4, '{{DATE:3}}', {{PERIOD:3}}, '0000100005', '0000000001', '0000000002', '0000000002', 2, -20000000, 20000000 FROM sd_lead WHERE Number = 'SK-{{YMD:3}}-001';
INSERT INTO XT_djdayNum (billstyle, djdate, MaxNo) VALUES (4, '{{DATE:3}}', 1);

-- The stock the posted rows leave, per store and over all stores, at cost.
INSERT INTO sckgoods (scid, ccid, qty, price, total) VALUES ('000000000100001', '0000000001', 14000000000, 1850000000, 25900000);
INSERT INTO sckgoods_cb (scid, qty, total) VALUES ('000000000100001', 14000000000, 25900000);
INSERT INTO sckgoods (scid, ccid, qty, price, total) VALUES ('000000000100002', '0000000001', 40000000000, 120000000, 4800000);
INSERT INTO sckgoods_cb (scid, qty, total) VALUES ('000000000100002', 40000000000, 4800000);
INSERT INTO sckgoods (scid, ccid, qty, price, total) VALUES ('000000000100003', '0000000001', 25000000000, 480000000, 12000000);
INSERT INTO sckgoods_cb (scid, qty, total) VALUES ('000000000100003', 25000000000, 12000000);
INSERT INTO sckgoods (scid, ccid, qty, price, total) VALUES ('000000000100004', '0000000001', 5000000000, 1100000000, 5500000);
INSERT INTO sckgoods_cb (scid, qty, total) VALUES ('000000000100004', 5000000000, 5500000);
INSERT INTO sckgoods (scid, ccid, qty, price, total) VALUES ('000000000200001', '0000000001', 6000000000, 3500000000, 21000000);
INSERT INTO sckgoods_cb (scid, qty, total) VALUES ('000000000200001', 6000000000, 21000000);
INSERT INTO sckgoods (scid, ccid, qty, price, total) VALUES ('000000000200002', '0000000001', 4500000000, 4200000000, 18900000);
INSERT INTO sckgoods_cb (scid, qty, total) VALUES ('000000000200002', 4500000000, 18900000);
INSERT INTO sckgoods (scid, ccid, qty, price, total) VALUES ('000000000200003', '0000000001', 7000000000, 2800000000, 19600000);
INSERT INTO sckgoods_cb (scid, qty, total) VALUES ('000000000200003', 7000000000, 19600000);
INSERT INTO sckgoods (scid, ccid, qty, price, total) VALUES ('000000000300001', '0000000001', 24000000000, 80000000, 1920000);
INSERT INTO sckgoods_cb (scid, qty, total) VALUES ('000000000300001', 24000000000, 1920000);
INSERT INTO sckgoods (scid, ccid, qty, price, total) VALUES ('000000000300004', '0000000001', 2800000000, 3200000000, 8960000);
INSERT INTO sckgoods_cb (scid, qty, total) VALUES ('000000000300004', 2800000000, 8960000);

-- The last purchase and sale prices by goods and partner.
INSERT INTO Price (scid, dcid, cbprice, xsprice, agi) VALUES ('000000000100001', '0000000001', 0, 2300000000, 100000000);
INSERT INTO Price (scid, dcid, cbprice, xsprice, agi) VALUES ('000000000100001', '0000000007', 1850000000, 0, 100000000);
INSERT INTO Price (scid, dcid, cbprice, xsprice, agi) VALUES ('000000000100002', '0000000005', 0, 180000000, 100000000);
INSERT INTO Price (scid, dcid, cbprice, xsprice, agi) VALUES ('000000000100002', '0000000007', 120000000, 0, 100000000);
INSERT INTO Price (scid, dcid, cbprice, xsprice, agi) VALUES ('000000000100003', '0000000002', 0, 650000000, 100000000);
INSERT INTO Price (scid, dcid, cbprice, xsprice, agi) VALUES ('000000000100003', '0000000007', 480000000, 0, 100000000);
INSERT INTO Price (scid, dcid, cbprice, xsprice, agi) VALUES ('000000000100004', '0000000007', 1100000000, 0, 100000000);
INSERT INTO Price (scid, dcid, cbprice, xsprice, agi) VALUES ('000000000200001', '0000000001', 0, 4500000000, 100000000);
INSERT INTO Price (scid, dcid, cbprice, xsprice, agi) VALUES ('000000000200001', '0000000008', 3500000000, 0, 100000000);
INSERT INTO Price (scid, dcid, cbprice, xsprice, agi) VALUES ('000000000200002', '0000000001', 0, 5500000000, 100000000);
INSERT INTO Price (scid, dcid, cbprice, xsprice, agi) VALUES ('000000000200002', '0000000008', 4200000000, 0, 100000000);
INSERT INTO Price (scid, dcid, cbprice, xsprice, agi) VALUES ('000000000200003', '0000000002', 0, 3800000000, 100000000);
INSERT INTO Price (scid, dcid, cbprice, xsprice, agi) VALUES ('000000000200003', '0000000008', 2800000000, 0, 100000000);
INSERT INTO Price (scid, dcid, cbprice, xsprice, agi) VALUES ('000000000300001', '0000000005', 0, 120000000, 100000000);
INSERT INTO Price (scid, dcid, cbprice, xsprice, agi) VALUES ('000000000300001', '0000000009', 80000000, 0, 100000000);
INSERT INTO Price (scid, dcid, cbprice, xsprice, agi) VALUES ('000000000300004', '0000000005', 0, 4200000000, 100000000);
INSERT INTO Price (scid, dcid, cbprice, xsprice, agi) VALUES ('000000000300004', '0000000010', 3200000000, 0, 100000000);
