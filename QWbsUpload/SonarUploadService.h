// Interface of the inspection data service, the input of soapcpp2: the four
// operations, their request and answer elements, and the binding. The proxy,
// the serializers and the service description (WSDL) are generated from it
// at build time.
//
// Document/literal SOAP 1.1. The request and answer elements lie in the
// message namespace (prefix Sonar2); their children are unqualified and
// written in member order. The operations belong to the service namespace
// (prefix Sonar), which appears on the wire only as a declaration.

//gsoap Sonar2 schema namespace: http://webservice.sonar.inspection/
//gsoap Sonar2 schema elementForm: unqualified
//gsoap Sonar2 schema attributeForm: unqualified

//gsoap Sonar service name: WebServiceDemoServiceSoapBinding
//gsoap Sonar service type: WebServiceDemo
//gsoap Sonar service port: http://192.168.1.200:8088/webservice/service
//gsoap Sonar service namespace: http://impl.webservice.sonar.inspection
//gsoap Sonar service transport: http://schemas.xmlsoap.org/soap/http

class Sonar2__sendSonarFrame
{ public:
    std::string *account 0;
    std::string *pwd 0;
    std::string *json 0;
    std::string *defectInfo 0;
    struct soap *soap;
};

class Sonar2__sendSonarFrameResponse
{ public:
    int return_ 1;
    struct soap *soap;
};

class Sonar2__sendSonarProjectParam
{ public:
    std::string *account 0;
    std::string *pwd 0;
    std::string *json 0;
    struct soap *soap;
};

class Sonar2__sendSonarProjectParamResponse
{ public:
    int return_ 1;
    struct soap *soap;
};

class Sonar2__sendSonarPipelineParam
{ public:
    std::string *account 0;
    std::string *pwd 0;
    std::string *json 0;
    struct soap *soap;
};

class Sonar2__sendSonarPipelineParamResponse
{ public:
    int return_ 1;
    struct soap *soap;
};

class Sonar2__sendSonarEndMsg
{ public:
    std::string *account 0;
    std::string *pwd 0;
    std::string *json 0;
    struct soap *soap;
};

class Sonar2__sendSonarEndMsgResponse
{ public:
    int return_ 1;
    struct soap *soap;
};

//gsoap Sonar service method-protocol: sendSonarFrame SOAP
//gsoap Sonar service method-style: sendSonarFrame document
//gsoap Sonar service method-encoding: sendSonarFrame literal
//gsoap Sonar service method-action: sendSonarFrame ""
int __Sonar__sendSonarFrame(
    Sonar2__sendSonarFrame *Sonar2__sendSonarFrame_,
    Sonar2__sendSonarFrameResponse &Sonar2__sendSonarFrameResponse_);

//gsoap Sonar service method-protocol: sendSonarProjectParam SOAP
//gsoap Sonar service method-style: sendSonarProjectParam document
//gsoap Sonar service method-encoding: sendSonarProjectParam literal
//gsoap Sonar service method-action: sendSonarProjectParam ""
int __Sonar__sendSonarProjectParam(
    Sonar2__sendSonarProjectParam *Sonar2__sendSonarProjectParam_,
    Sonar2__sendSonarProjectParamResponse &Sonar2__sendSonarProjectParamResponse_);

//gsoap Sonar service method-protocol: sendSonarPipelineParam SOAP
//gsoap Sonar service method-style: sendSonarPipelineParam document
//gsoap Sonar service method-encoding: sendSonarPipelineParam literal
//gsoap Sonar service method-action: sendSonarPipelineParam ""
int __Sonar__sendSonarPipelineParam(
    Sonar2__sendSonarPipelineParam *Sonar2__sendSonarPipelineParam_,
    Sonar2__sendSonarPipelineParamResponse &Sonar2__sendSonarPipelineParamResponse_);

//gsoap Sonar service method-protocol: sendSonarEndMsg SOAP
//gsoap Sonar service method-style: sendSonarEndMsg document
//gsoap Sonar service method-encoding: sendSonarEndMsg literal
//gsoap Sonar service method-action: sendSonarEndMsg ""
int __Sonar__sendSonarEndMsg(
    Sonar2__sendSonarEndMsg *Sonar2__sendSonarEndMsg_,
    Sonar2__sendSonarEndMsgResponse &Sonar2__sendSonarEndMsgResponse_);
